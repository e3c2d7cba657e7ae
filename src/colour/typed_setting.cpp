/*
 * Both overloads share one template. It parses the text, checks the integer against the setting
 * type's range, and stores it only when both steps succeed.
 */
#include "colour/typed_setting.h"

#include <limits>

#include "base/numbers.h"

namespace ortavel {

namespace {

template <class Setting>
std::optional<std::string> TakeTyped(std::string_view component, std::string_view text,
                                     Setting& setting)
{
    const std::optional<int> typed = TryStrToInt(text);
    if (!typed) {
        return std::nullopt;
    }
    // This is 255 for std::uint8_t and 65535 for std::uint16_t. For example, "300" typed into a
    // std::uint8_t setting returns a message ending "da 0 a 255" and leaves the setting unchanged.
    constexpr int kLargest = std::numeric_limits<Setting>::max();
    if (*typed < 0 || *typed > kLargest) {
        return "Valore " + std::to_string(*typed) + " non ammesso in " + std::string(component) +
               ": deve essere da 0 a " + std::to_string(kLargest);
    }
    setting = static_cast<Setting>(*typed);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> TakeTypedSetting(std::string_view component, std::string_view text,
                                            std::uint8_t& setting)
{
    return TakeTyped(component, text, setting);
}

std::optional<std::string> TakeTypedSetting(std::string_view component, std::string_view text,
                                            std::uint16_t& setting)
{
    return TakeTyped(component, text, setting);
}

}  // namespace ortavel
