/*
 * Sends one UDP datagram from a fresh IPv4 socket with broadcasting enabled. Each step is tried
 * even when an earlier one failed, and the name of every failed step is collected in order for the
 * caller.
 */
#include "platform/udp_datagram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace ortavel {

std::vector<std::string> SendUdpDatagram(std::string_view address, int port, std::string_view bytes)
{
    std::vector<std::string> failed;
    const int descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        failed.emplace_back("socket");
    }
    const int on = 1;
    if (::setsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        failed.emplace_back("setsockopt");
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system pick the local port.
    local.sin_port = 0;
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        failed.emplace_back("bind");
    }
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(static_cast<std::uint16_t>(port));
    const std::string addressText(address);
    // The port range is checked here, so an out-of-range port, like an unreadable address, is
    // recorded as a "sendto" failure and nothing is sent.
    const bool addressValid = port >= 0 && port <= 65535 &&
                              ::inet_pton(AF_INET, addressText.c_str(), &destination.sin_addr) == 1;
    if (!addressValid ||
        ::sendto(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&destination), sizeof destination) < 0) {
        failed.emplace_back("sendto");
    }
    // The socket is closed only if it was opened.
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return failed;
}

}  // namespace ortavel
