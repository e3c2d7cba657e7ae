/*
 * Turns console text into a check box state.
 */
#include "operator/ui_port.h"

#include "base/text.h"

namespace ortavel {

std::optional<bool> TypedTick(std::string_view text)
{
    if (text == "1" || EqualsIgnoreCase(text, "si")) {
        return true;
    }
    if (text == "0" || EqualsIgnoreCase(text, "no")) {
        return false;
    }
    // Any other text, such as "2" or "yes", leaves the box as it is.
    return std::nullopt;
}

}  // namespace ortavel
