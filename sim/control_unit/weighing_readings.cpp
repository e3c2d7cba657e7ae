/*
 * Derives cup and line tares from StableValue, keyed by seed, line and cup, so each tare is a
 * fixed value: 90..130 g for cups and 105..115 g for lines.
 */
#include "control_unit/weighing_readings.h"

#include "control_unit/simulator_random.h"

namespace ortavel::sim {
namespace {

constexpr int kLightestCup = 90;
constexpr int kHeaviestCup = 130;
// Any key that no cup number uses.
constexpr int kLineTareKey = 0;

}  // namespace

int CupTare(std::uint32_t seed, int line, int cup)
{
    return StableValue(seed, line, cup, kLightestCup, kHeaviestCup);
}

int LineTare(std::uint32_t seed, int line)
{
    return StableValue(seed, line, kLineTareKey, kLightestCup + 15, kHeaviestCup - 15);
}

}  // namespace ortavel::sim
