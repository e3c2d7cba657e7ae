/*
 * Maps per-line texts to and from component names that end in the line's digit, and holds an
 * up-down's position to its range.
 */
#include "diagnostics/view_fields.h"

#include <algorithm>

#include "base/numbers.h"

namespace ortavel {

void AppendLineFields(std::vector<ViewField>& fields, std::string_view stem,
                      const LineFields& values)
{
    for (int line = 1; line <= kTestLines; ++line) {
        fields.push_back(
            {std::string(stem) + std::to_string(line), values[static_cast<std::size_t>(line - 1)]});
    }
}

std::string* FindLineField(LineFields& values, std::string_view stem, std::string_view component)
{
    // With stem "Tara", "Tara3" gives values[2], while "Tara", "Tara12", "Tara0" and "Tara5" give
    // null.
    if (component.size() != stem.size() + 1 || !component.starts_with(stem)) {
        return nullptr;
    }
    const auto line = LineOfDigit(component.substr(stem.size()));
    return line ? &values[static_cast<std::size_t>(*line - 1)] : nullptr;
}

std::optional<int> LineOfDigit(std::string_view digit)
{
    if (digit.size() != 1 || digit[0] < '1' || digit[0] > '0' + kTestLines) {
        return std::nullopt;
    }
    return digit[0] - '0';
}

bool UpDown::TypeNumber(std::string_view text)
{
    const auto value = TryStrToInt(text);
    if (!value) {
        return false;
    }
    // With a range of 0 to 10, "15" sets 10 and still returns true.
    Position = std::clamp(*value, Minimum, Maximum);
    return true;
}

}  // namespace ortavel
