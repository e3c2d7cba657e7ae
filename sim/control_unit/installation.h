// The part of the installation string "C" that the simulated machine needs: how many weighing
// lines, exits and cups it has and the calibration factor of each line.
#pragma once

#include <array>
#include <string_view>

namespace ortavel::sim {

struct Installation {
    int LineCount = 2;
    int ExitCount = 8;
    int CupCount = 10;
    std::array<int, 4> LineFactor{0, 0, 0, 0};
};

// Reads the fields from the front of the string (line count in 1 character, exit count in 2,
// cup count in 3, then the encoder zero and the weighing windows, then the four factors in 4
// characters each). A field the string does not reach keeps its earlier value; counts are
// held to what the machine can have, so a bad string cannot stop the grading model.
Installation ParseInstallation(std::string_view configString, Installation previous);

}  // namespace ortavel::sim
