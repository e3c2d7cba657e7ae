// The command line of the simulated colour unit's tool: Italian option names, like the other
// simulators' tools.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "colour_unit/colour_unit_options.h"

namespace ortavel::sim {

struct ColourCommandLine {
    ColourUnitOptions Options;
    bool HelpRequested = false;
};

// An option the tool does not know, or a value it cannot take; the message says which.
class ColourCommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws ColourCommandLineError.
ColourCommandLine ParseColourCommandLine(const std::vector<std::string>& arguments);

// The text shown for --help and after a bad option.
std::string_view ColourUsageText();

}  // namespace ortavel::sim
