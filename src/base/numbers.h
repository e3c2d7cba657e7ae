// Number conversions of the program's files and texts. Each rule lives here once.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ortavel {

// A text that should have been a number; the message is the one the operator sees.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
};

// A number outside the width of the field it is meant for.
class RangeError : public std::runtime_error {
public:
    RangeError();
};

// Strict conversion: optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal after "$" or "0x"; nothing else. Throws ConversionError.
int StrToInt(std::string_view text);
std::optional<int> TryStrToInt(std::string_view text);

// Lenient conversion: the value of the digits that follow optional leading blanks; 0 when
// there are none. Never throws.
int LeadingDigitsValue(std::string_view text);
// As LeadingDigitsValue, with an optional sign between the blanks and the digits.
int LeadingInteger(std::string_view text);

// A decimal number with "." as separator, as typed by the operator; nullopt when it is not one.
std::optional<double> TryStrToFloat(std::string_view text);

// Nearest integer, halves to the even neighbour.
long long RoundHalfEven(double value);

}  // namespace ortavel
