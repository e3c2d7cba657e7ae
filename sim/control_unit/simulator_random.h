// The simulator's only source of chance, seeded by the caller so that a run can be repeated
// byte for byte. The mapping to a range is our own, so the sequence does not depend on how a
// standard library implements its distributions.
#pragma once

#include <cstdint>
#include <random>

namespace ortavel::sim {

class SimulatorRandom {
public:
    explicit SimulatorRandom(std::uint32_t seed) : generator_(seed) {}

    // A whole number from low to high, both included.
    int Between(int low, int high)
    {
        const auto span = static_cast<std::uint32_t>(high - low) + 1U;
        return low + static_cast<int>(generator_() % span);
    }

private:
    std::mt19937 generator_;
};

// A value from low to high that depends only on the seed and the two keys: the tares of a
// given cup stay the same however often and in whatever order they are asked for.
int StableValue(std::uint32_t seed, int first, int second, int low, int high);

}  // namespace ortavel::sim
