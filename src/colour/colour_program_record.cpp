/*
 * Turns a grading program's colour-class limit texts into the unit's program record, reordering
 * each class's limits and reading any unusable text as 0.
 */
#include "colour/colour_program_record.h"

#include <array>
#include <cstddef>
#include <string>

#include "programs/program_field_rules.h"

namespace ortavel {

namespace {

// For each place of the unit's record, the place of the same limit in the program's.
constexpr std::array<std::size_t, kColourLimitsPerClass> kProgramPlaceOf{0, 1, 4, 5, 2, 3};

std::uint16_t LimitOrZero(const std::string& text)
{
    // A text that ColourLimitValue gives no value for becomes 0.
    return ColourLimitValue(text).value_or(0);
}

}  // namespace

ColourProgram ColourProgramOf(const GradingProgram& program, bool edited)
{
    ColourProgram record;
    for (std::size_t classIndex = 0; classIndex < record.Classes.size(); ++classIndex) {
        for (std::size_t place = 0; place < kColourLimitsPerClass; ++place) {
            // Unit place 2, surface coverage min, reads program place 4; unit place 4, surface
            // colour min, reads program place 2.
            record.Classes[classIndex][place] =
                LimitOrZero(program.ClassColour[classIndex][kProgramPlaceOf[place]]);
        }
    }
    record.Edited = edited ? 1 : 0;
    record.FacetLimit = LimitOrZero(program.FacetLimit);
    record.MinimumLimit = LimitOrZero(program.MinimumLimit);
    record.BandShift = LimitOrZero(program.BandShift);
    return record;
}

}  // namespace ortavel
