// The edit fields of the colour views: a setting takes the number typed for it only when the
// whole text is an integer, and only when that integer fits the setting's width.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

// Reads the text typed into the component into the setting. A text that is not a whole integer
// leaves the setting as it was and is no error; an integer outside 0 .. the setting's largest
// value leaves it too and returns the message that names the field.
std::optional<std::string> TakeTypedSetting(std::string_view component, std::string_view text,
                                            std::uint8_t& setting);
std::optional<std::string> TakeTypedSetting(std::string_view component, std::string_view text,
                                            std::uint16_t& setting);

}  // namespace ortavel
