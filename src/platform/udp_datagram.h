// One UDP datagram sent from this machine, with broadcasting allowed, for devices that listen
// for a single packet (the colour unit's network card waking up). Nothing is received.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

// Opens an IPv4 UDP socket, allows broadcasting on it, binds it to any local address and
// port, sends the bytes to the address and port and closes the socket. A step that fails does
// not stop the ones after it; the names of the failed steps come back in order: "socket",
// "setsockopt", "bind", "sendto". An address that is no IPv4 address fails "sendto".
std::vector<std::string> SendUdpDatagram(std::string_view address, int port,
                                         std::string_view bytes);

}  // namespace ortavel
