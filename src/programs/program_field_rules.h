// The rules that keep the program editor's fields in shape while the operator types. Each takes
// the field's text with its caret and gives the text to show; the caret stays where it was
// (clamped to the new text), so typing over a filled field overwrites it digit by digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

struct FieldText {
    std::string Text;
    std::size_t Caret = 0;

    bool operator==(const FieldText&) const = default;
};

// Exits take two digits, packaging weights and counts six.
constexpr std::size_t kExitWidth = 2;
constexpr std::size_t kPackagingWidth = 6;

// Weights take three digits, four when the control unit counts in units of several grams.
std::size_t WeightWidth(int weightMultiplier);

// Names: an entry field accepts one character less than its maximum length.
FieldText CutName(FieldText field, std::size_t maximumLength);

// Fixed-width digit fields: a longer text is cut to the width, a shorter one gets one "0"
// at its end, blanks become "0".
FieldText NormaliseDigits(FieldText field, std::size_t width);

// Weight fields: as the digit fields, then zeros in front up to the width. A single
// character typed into the field stands for hundreds (with three digits a lone 5 is 500);
// leaving the field does not apply that rule.
enum class LoneDigit { Scaled, AsTyped };
FieldText NormaliseWeight(FieldText field, std::size_t width, LoneDigit loneDigit);

// Leaving a weight field: normalised, then rounded to a whole number of units of the
// multiplier and capped at 999 units. A text that is no number is only normalised: the save
// reports it.
std::string WeightOnLeave(std::string_view text, std::size_t width, int weightMultiplier);

// A colour limit as the colour unit takes it: a whole number from 0 to 65535.
std::optional<std::uint16_t> ColourLimitValue(std::string_view text);

}  // namespace ortavel
