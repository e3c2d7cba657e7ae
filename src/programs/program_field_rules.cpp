/*
 * Shapes editor field texts as they are typed or left. Each rule rebuilds the text and passes it
 * through KeepCaret, which clamps the old caret to the new length. The digit and weight rules
 * share CutOrLengthen, and WeightOnLeave reuses NormaliseWeight with LoneDigit::AsTyped before
 * rounding to the multiplier.
 */
#include "programs/program_field_rules.h"

#include <algorithm>
#include <limits>

#include "base/formats.h"
#include "base/numbers.h"

namespace ortavel {

namespace {

constexpr int kLargestWeightUnits = 999;

FieldText KeepCaret(std::string text, std::size_t caret)
{
    // The length is read before the text is moved into the result.
    const std::size_t length = text.size();
    return {std::move(text), std::min(caret, length)};
}

// The common part of the digit and weight rules: a longer text is cut to the width, a shorter
// one gets one "0" at its end.
std::string CutOrLengthen(std::string text, std::size_t width)
{
    if (text.size() > width) {
        text.resize(width);
    } else if (text.size() < width) {
        text.push_back('0');
    }
    return text;
}

}  // namespace

std::size_t WeightWidth(int weightMultiplier)
{
    return weightMultiplier >= 2 ? 4 : 3;
}

FieldText CutName(FieldText field, std::size_t maximumLength)
{
    // The zero check keeps maximumLength - 1 from wrapping round; with 20, the text keeps at most
    // 19 characters.
    if (maximumLength > 0 && field.Text.size() > maximumLength - 1) {
        field.Text.resize(maximumLength - 1);
    }
    return KeepCaret(std::move(field.Text), field.Caret);
}

FieldText NormaliseDigits(FieldText field, std::size_t width)
{
    return KeepCaret(BlanksToZeros(CutOrLengthen(std::move(field.Text), width)), field.Caret);
}

FieldText NormaliseWeight(FieldText field, std::size_t width, LoneDigit loneDigit)
{
    std::string text = std::move(field.Text);
    if (loneDigit == LoneDigit::Scaled && text.size() == 1) {
        // With width 3, a lone "5" becomes "500".
        text.append(width - 1, '0');
    } else {
        text = CutOrLengthen(std::move(text), width);
    }
    text = BlanksToZeros(std::move(text));
    // Only a shorter text is padded at the front: with width 3, a "5" as typed becomes "50" and
    // then "050".
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return KeepCaret(std::move(text), field.Caret);
}

std::string WeightOnLeave(std::string_view text, std::size_t width, int weightMultiplier)
{
    std::string normalised =
        NormaliseWeight({std::string(text), 0}, width, LoneDigit::AsTyped).Text;
    const std::optional<int> value = TryStrToInt(normalised);
    // A multiplier of zero or less is never divided by, and the text is returned as normalised.
    if (weightMultiplier <= 0 || !value) {
        return normalised;
    }
    // With width 4, multiplier 5 and "1234": 1234 / 5 = 246.8, which rounds to 247 units, so the
    // result is 1235.
    const long long units = RoundHalfEven(static_cast<double>(*value) / weightMultiplier);
    // Worked in long long so the product cannot overflow int; with multiplier 5 the cap is 4995.
    const long long rounded = std::min<long long>(
        units * weightMultiplier, static_cast<long long>(kLargestWeightUnits) * weightMultiplier);
    return ZeroFilledNumber(rounded, width);
}

std::optional<std::uint16_t> ColourLimitValue(std::string_view text)
{
    const std::optional<int> value = TryStrToInt(text);
    // The range is checked on the int, so -1 or 70000 give nullopt instead of wrapping in the
    // cast.
    if (!value || *value < 0 || *value > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*value);
}

}  // namespace ortavel
