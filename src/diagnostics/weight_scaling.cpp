/*
 * Converts a weight the unit sent into grams by multiplying it by the machine's multiplier.
 * ScaledSignedWeight sets aside the leading sign character and passes the rest to ScaledWeight.
 */
#include "diagnostics/weight_scaling.h"

#include "base/formats.h"
#include "base/numbers.h"

namespace ortavel {

namespace {

constexpr std::size_t kScaledDigits = 4;

}  // namespace

std::string ScaledWeight(std::string_view text, int multiplier)
{
    if (multiplier < 2) {
        return std::string(text);
    }
    const auto value = TryStrToInt(text);
    if (!value) {
        return std::string(text);
    }
    const long long scaled = static_cast<long long>(*value) * multiplier;
    // The sign goes before the zero-filled magnitude: -3 times 2 gives "-0006".
    if (scaled < 0) {
        return "-" + ZeroFilledNumber(-scaled, kScaledDigits);
    }
    return ZeroFilledNumber(scaled, kScaledDigits);
}

std::string ScaledSignedWeight(std::string_view text, int multiplier)
{
    if (multiplier < 2 || text.empty()) {
        return std::string(text);
    }
    return std::string(text.substr(0, 1)) + ScaledWeight(text.substr(1), multiplier);
}

}  // namespace ortavel
