// What the simulated load cells read: the tare of each cup on each line is fixed by the seed, so
// the cup tare table, the stored-net frames and the line tares agree however often and in
// whatever order they are asked for.
#pragma once

#include <cstdint>

namespace ortavel::sim {

// Grams of an empty cup on a weighing line (1..4).
int CupTare(std::uint32_t seed, int line, int cup);

// The tare a weighing line has learned: near the middle of the cup tares, a little different
// on each line so that the four can be told apart.
int LineTare(std::uint32_t seed, int line);

}  // namespace ortavel::sim
