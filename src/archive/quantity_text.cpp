/*
 * Converts a typed quantity into the text the archive and the work-state file store.
 */
#include "archive/quantity_text.h"

#include "base/formats.h"
#include "base/numbers.h"

namespace ortavel {

std::string StoredQuantity(std::string_view text)
{
    if (text.find('.') == std::string_view::npos) {
        return std::string(text);
    }
    const double kilograms = TryStrToFloat(text).value_or(0.0);
    // For example, "1.5" kilograms becomes 1500 grams, stored as "    1500".
    return RightAlignedNumber(RoundHalfEven(kilograms * 1000.0), kStoredQuantityWidth);
}

}  // namespace ortavel
