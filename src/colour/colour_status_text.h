// What status panel 4 says about the colour unit for each link status.
#pragma once

#include <optional>
#include <string_view>

namespace ortavel {

// Status panel 4, counted from 0.
inline constexpr int kColourStatusPanel = 4;

// The panel's text for a link status; nullopt for a status that has none, when the panel keeps
// what it shows.
std::optional<std::string_view> ColourStatusText(int linkStatus);

}  // namespace ortavel
