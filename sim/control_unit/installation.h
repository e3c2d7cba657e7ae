// The part of the installation string "C" that the simulated machine needs: how many weighing
// lines, exits and cups it has, and the weighing window and calibration factor of each line.
#pragma once

#include <array>
#include <string_view>

namespace ortavel::sim {

struct Installation {
    int LineCount = 2;
    int ExitCount = 8;
    int CupCount = 10;
    // Sample positions (1..100 of a trace) where each line weighs; 0 when not set.
    std::array<int, 4> WeighStart{0, 0, 0, 0};
    std::array<int, 4> WeighEnd{0, 0, 0, 0};
    std::array<int, 4> LineFactor{0, 0, 0, 0};
};

// Reads the fields from the front of the string (line count in 1 character, exit count in 2,
// cup count in 3, then the encoder zero in 2, the weighing window of each line as start and end
// in 2 characters each, then the four factors in 4 characters each). A field the string does not
// reach keeps its earlier value; counts are held to what the machine can have, so a bad string
// cannot stop the grading model.
Installation ParseInstallation(std::string_view configString, Installation previous);

}  // namespace ortavel::sim
