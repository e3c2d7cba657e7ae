/*
 * Assembles the wake-up datagram byte by byte from the unit's hardware address.
 */
#include "colour/wake_up.h"

namespace ortavel {

namespace {

constexpr int kAddressRepeats = 16;

void AppendAddress(std::string& bytes, const std::array<std::uint8_t, 6>& mac)
{
    for (const std::uint8_t byte : mac) {
        bytes += static_cast<char>(byte);
    }
}

}  // namespace

std::string WakeUpDatagram(const std::array<std::uint8_t, 6>& mac)
{
    std::string bytes;
    // The datagram has 6 + 2 + 6 + 16×6 + 1 + 5 = 116 bytes, exactly the reserved size.
    bytes.reserve(kWakeUpDatagramSize);
    AppendAddress(bytes, mac);
    bytes += '\x00';
    bytes += '\x74';
    bytes.append(6, '\xFF');
    for (int repeat = 0; repeat < kAddressRepeats; ++repeat) {
        AppendAddress(bytes, mac);
    }
    bytes += '\x00';
    // The explicit length keeps the embedded zero byte, where a plain C string would stop.
    bytes += std::string("\x40\x00\x90\x90\x40", 5);
    return bytes;
}

}  // namespace ortavel
