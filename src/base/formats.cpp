/*
 * Builds the program's fixed-width texts from a few primitives. RightAligned and LeftAligned pad
 * but never cut, and FixedWidth cuts and then pads. The number formatters render the value first
 * and pass it through RightAligned, so a value wider than its field comes out whole.
 */
#include "base/formats.h"

#include <algorithm>
#include <cstdio>

namespace ortavel {

std::string RightAligned(std::string_view text, std::size_t width)
{
    if (text.size() >= width) {
        return std::string(text);
    }
    return std::string(width - text.size(), ' ').append(text);
}

std::string LeftAligned(std::string_view text, std::size_t width)
{
    std::string out(text);
    if (out.size() < width) {
        out.append(width - out.size(), ' ');
    }
    return out;
}

std::string FixedWidth(std::string_view text, std::size_t width)
{
    // Cutting before padding gives exactly width characters: at width 4, "abcdef" gives "abcd" and
    // "ab" gives "ab  ".
    return LeftAligned(text.substr(0, std::min(text.size(), width)), width);
}

std::string BlanksToZeros(std::string text)
{
    std::replace(text.begin(), text.end(), ' ', '0');
    return text;
}

std::string RightAlignedNumber(long long value, std::size_t width)
{
    return RightAligned(std::to_string(value), width);
}

std::string ZeroFilledNumber(long long value, std::size_t width)
{
    return BlanksToZeros(RightAlignedNumber(value, width));
}

std::string FormatFixed(double value, std::size_t width, int decimals)
{
    char buffer[512];
    const int length =
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 20), value);
    if (length < 0) {
        return RightAligned("", width);
    }
    // snprintf returns the length it would have written, so the copy is bounded by the buffer;
    // 3.14159 with 2 decimals at width 7 gives "   3.14".
    const auto written = std::min(static_cast<std::size_t>(length), sizeof buffer - 1);
    return RightAligned(std::string_view(buffer, written), width);
}

std::string FormatFixedComma(double value, std::size_t width, int decimals)
{
    std::string text = FormatFixed(value, width, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string FirstCommaAsPoint(std::string text)
{
    if (const auto comma = text.find(','); comma != std::string::npos) {
        text[comma] = '.';
    }
    return text;
}

}  // namespace ortavel
