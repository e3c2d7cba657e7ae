/*
 * Turns texts into numbers under two regimes. TryStrToInt and StrToInt accept only a whole,
 * well-formed integer, with ParseMagnitude reading and bounding the digits. LeadingDigitsValue and
 * LeadingInteger take whatever digits begin the text and saturate rather than fail. TryStrToFloat
 * screens the characters before std::from_chars, and RoundHalfEven rounds a double to long long
 * with saturation at both ends; StrToInt is TryStrToInt plus a thrown ConversionError.
 */
#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ortavel {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the unsigned digits only, the caller having removed blanks, sign and prefix; an empty
// string fails, so a lone "-" or "$" is rejected.
std::optional<std::int64_t> ParseMagnitude(std::string_view digits, int base)
{
    if (digits.empty()) {
        return std::nullopt;
    }
    // A hexadecimal number spans the 32 bits (as "$FFFFFFFF" for -1); a decimal one must fit
    // the signed range, checked by the caller with its sign.
    const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : 0x80000000LL;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value")
{
}

RangeError::RangeError() : std::runtime_error("Range check error") {}

std::optional<int> TryStrToInt(std::string_view text)
{
    std::string_view rest = text;
    // Only leading spaces and tabs are skipped: a trailing blank reaches ParseMagnitude and makes
    // the conversion fail.
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    if (!rest.empty() && rest.front() == '$') {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    const auto magnitude = ParseMagnitude(rest, base);
    if (!magnitude) {
        return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal keeps the 32-bit pattern: "$FFFFFFFF" gives -1, and "-$1" negates 1 to
        // 0xFFFFFFFF, also -1.
        const auto bits = static_cast<std::uint32_t>(*magnitude);
        const auto value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return value;
    }
    // ParseMagnitude lets a decimal reach 2147483648 so that "-2147483648" converts; without the
    // minus that magnitude exceeds int and fails.
    if (!negative && *magnitude > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(negative ? -*magnitude : *magnitude);
}

int StrToInt(std::string_view text)
{
    const auto value = TryStrToInt(text);
    if (!value) {
        throw ConversionError(text);
    }
    return *value;
}

int LeadingDigitsValue(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) {
        ++position;
    }
    std::int64_t value = 0;
    for (; position < text.size() && IsDigit(text[position]); ++position) {
        // Clamping at each digit saturates a long run at the int maximum instead of overflowing;
        // the first non-digit ends the value, so "12ab" gives 12.
        value = std::min<std::int64_t>(value * 10 + (text[position] - '0'),
                                       std::numeric_limits<int>::max());
    }
    return static_cast<int>(value);
}

int LeadingInteger(std::string_view text)
{
    const std::size_t sign = text.find_first_not_of(" \t");
    if (sign == std::string_view::npos || (text[sign] != '-' && text[sign] != '+')) {
        return LeadingDigitsValue(text);
    }
    const std::string_view digits = text.substr(sign + 1);
    // The digit must follow the sign directly: "-5" gives -5 but "- 5" gives 0, since
    // LeadingDigitsValue would otherwise skip the blank.
    if (digits.empty() || !IsDigit(digits.front())) {
        return 0;
    }
    const int value = LeadingDigitsValue(digits);
    return text[sign] == '-' ? -value : value;
}

std::optional<double> TryStrToFloat(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ') {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= ' ') {
        rest.remove_suffix(1);
    }
    // The plus is dropped because std::from_chars takes no leading plus; the screen below still
    // lets through shapes such as "1-2", which the whole-text check after from_chars rejects.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan": only digits, point, sign and exponent pass.
    bool hasDigit = false;
    for (const char c : rest) {
        if (IsDigit(c)) {
            hasDigit = true;
        } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return std::nullopt;
        }
    }
    if (!hasDigit) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end != rest.data() + rest.size()) {
        return std::nullopt;
    }
    return value;
}

long long RoundHalfEven(double value)
{
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value)) {
        return 0;
    }
    // Beyond about 9.2e18 the value saturates to the long long limits, and NaN gives 0; in range,
    // 2.5 gives 2 and 3.5 gives 4.
    if (value >= kLimit || value <= -kLimit) {
        return value > 0 ? std::numeric_limits<long long>::max()
                         : std::numeric_limits<long long>::min();
    }
    // The default floating-point environment rounds to nearest, ties to even.
    return static_cast<long long>(std::nearbyint(value));
}

}  // namespace ortavel
