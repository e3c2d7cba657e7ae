// Fixed-width fields of the files, the command lines and the views. Each rule lives here once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ortavel {

// The text right-aligned in width characters with leading blanks; a longer text is kept whole.
std::string RightAligned(std::string_view text, std::size_t width);

// The text left-aligned in width characters with trailing blanks; a longer text is kept whole.
std::string LeftAligned(std::string_view text, std::size_t width);

// The text cut to width characters, or padded on the right with blanks to width.
std::string FixedWidth(std::string_view text, std::size_t width);

// Every blank replaced by "0": the control unit's numeric fields are zero-filled this way.
std::string BlanksToZeros(std::string text);

// The number in plain decimal, right-aligned in width characters.
std::string RightAlignedNumber(long long value, std::size_t width);

// The number right-aligned in width characters, blanks replaced by "0".
std::string ZeroFilledNumber(long long value, std::size_t width);

// The value with the given decimals ("." separator), right-aligned in width characters.
std::string FormatFixed(double value, std::size_t width, int decimals);

// The same with "," as decimal separator, as the operator's views show amounts.
std::string FormatFixedComma(double value, std::size_t width, int decimals);

// A value shown with a decimal comma, as the files take it back: the first comma becomes a
// point.
std::string FirstCommaAsPoint(std::string text);

}  // namespace ortavel
