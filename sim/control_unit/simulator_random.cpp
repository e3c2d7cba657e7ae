#include "control_unit/simulator_random.h"

namespace ortavel::sim {

int StableValue(std::uint32_t seed, int first, int second, int low, int high)
{
    // One round of the SplitMix64 finaliser spreads neighbouring keys over the whole range.
    std::uint64_t mixed = (std::uint64_t{seed} << 32) ^
                          (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 16) ^
                          static_cast<std::uint32_t>(second);
    mixed += 0x9E3779B97F4A7C15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    const auto span = static_cast<std::uint64_t>(high - low) + 1U;
    return low + static_cast<int>(mixed % span);
}

}  // namespace ortavel::sim
