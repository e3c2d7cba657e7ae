/*
 * Reads fixed-width numeric fields from the front of the installation string into a copy of the
 * previous installation, so a short string updates only the fields it reaches. Offsets: line count
 * 0, exits 1–2, cups 3–5, two characters skipped, then line windows from 8 and factors from 24.
 */
#include "control_unit/installation.h"

#include <algorithm>
#include <cstddef>

#include "base/numbers.h"

namespace ortavel::sim {
namespace {

struct FieldPlace {
    std::size_t Offset;
    std::size_t Width;
};

constexpr FieldPlace kLineCount{0, 1};
constexpr FieldPlace kExitCount{1, 2};
constexpr FieldPlace kCupCount{3, 3};
// After the encoder zero (2): a start and an end for each line.
constexpr std::size_t kFirstWeighWindow = 8;
constexpr std::size_t kWeighWindowWidth = 4;
constexpr std::size_t kWindowEdgeWidth = 2;
// Factors follow the four 4-character windows, at offsets 24, 28, 32 and 36, so a string of 40
// characters sets all four.
constexpr std::size_t kFirstLineFactor = kFirstWeighWindow + 4 * kWeighWindowWidth;
constexpr std::size_t kLineFactorWidth = 4;

void ReadField(std::string_view text, FieldPlace place, int low, int high, int& field)
{
    // A field the string does not fully cover keeps its earlier value.
    if (text.size() >= place.Offset + place.Width) {
        field = std::clamp(LeadingDigitsValue(text.substr(place.Offset, place.Width)), low, high);
    }
}

}  // namespace

Installation ParseInstallation(std::string_view configString, Installation previous)
{
    Installation installation = previous;
    ReadField(configString, kLineCount, 1, 4, installation.LineCount);
    ReadField(configString, kExitCount, 1, 30, installation.ExitCount);
    ReadField(configString, kCupCount, 1, 999, installation.CupCount);
    for (std::size_t line = 0; line < installation.WeighStart.size(); ++line) {
        const std::size_t window = kFirstWeighWindow + line * kWeighWindowWidth;
        ReadField(configString, {window, kWindowEdgeWidth}, 0, 99, installation.WeighStart[line]);
        ReadField(configString, {window + kWindowEdgeWidth, kWindowEdgeWidth}, 0, 99,
                  installation.WeighEnd[line]);
    }
    for (std::size_t line = 0; line < installation.LineFactor.size(); ++line) {
        const FieldPlace place{kFirstLineFactor + line * kLineFactorWidth, kLineFactorWidth};
        ReadField(configString, place, 0, 9999, installation.LineFactor[line]);
    }
    return installation;
}

}  // namespace ortavel::sim
