// GradingProgram: the grading program held in memory (one at a time), all values as texts, as
// the editor shows them. The program number is not part of it: callers keep it.
#pragma once

#include <array>
#include <string>

namespace ortavel {

constexpr int kClassVariants = 4;  // the base class and colour classes 1..3
constexpr int kLimitCount = 13;    // boundaries b0..b12 of twelve calibres
constexpr int kCalibreCount = 12;
constexpr int kCalibreRows = 15;   // the editor's rows; 13..15 are never stored
constexpr int kExitsPerCalibre = 4;
constexpr int kColourLimitsPerClass = 6;

struct Calibre {
    std::string Name;
    std::array<std::string, kExitsPerCalibre> Exits;  // two digits each, "00" for none
};

struct GradingProgram {
    std::string Name;
    std::array<std::string, kClassVariants> ClassName;
    // Per class variant: limit k + 1 is the upper weight of calibre k and the lower of k + 1;
    // each the decimal number right-aligned in 3 characters (wider numbers in full).
    std::array<std::array<std::string, kLimitCount>, kClassVariants> Limit;
    std::array<std::array<Calibre, kCalibreRows>, kClassVariants> Grades;
    std::array<std::string, kCalibreRows> PackWeight;
    std::array<std::string, kCalibreRows> PackCount;
    std::array<std::string, kCalibreRows> PackType;  // "Peso", "Numero" or "Alternato"
    std::string GraderSpeed;
    std::string FeedSpeed;
    std::string FacetLimit;
    std::string MinimumLimit;
    std::string BandShift;
    // Per colour class: base colour min and max, surface colour min and max, surface coverage
    // min and max.
    std::array<std::array<std::string, kColourLimitsPerClass>, kClassVariants> ClassColour;
};

}  // namespace ortavel
