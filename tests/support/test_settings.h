// The "ov7.ini" of every test: the control unit's port is the given device, and the colour
// unit and its wake-up stay on loopback, so no test ever reaches a real device or the network.
// The remote server stays closed unless a port is given, and then listens on loopback only.
#pragma once

#include <string>
#include <string_view>

namespace ortavel::testing {

inline std::string LoopbackSettings(std::string_view unitPort, int remotePort = 0)
{
    return "[piattaforma]\r\ncom1=" + std::string(unitPort) +
           "\r\nindirizzo_risveglio=127.0.0.1\r\nporta_remoto=" + std::to_string(remotePort) +
           "\r\nindirizzo_remoto=127.0.0.1\r\n[colore]\r\nip=127.0.0.1\r\n";
}

}  // namespace ortavel::testing
