// The packet that wakes the colour unit: its network card stays powered while the unit is off
// and switches the unit on when this datagram reaches it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ortavel {

inline constexpr std::size_t kWakeUpDatagramSize = 116;

// The unit's hardware address once, a short header, six 0xFF, the address sixteen times and a
// fixed tail the unit's card expects.
std::string WakeUpDatagram(const std::array<std::uint8_t, 6>& mac);

}  // namespace ortavel
