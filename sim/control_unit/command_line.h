// The command line of the simulator tool: Italian option names, as the rest of the
// installation speaks Italian.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "control_unit/simulator_options.h"

namespace ortavel::sim {

struct CommandLine {
    SimulatorOptions Options;
    bool HelpRequested = false;
};

// An option the tool does not know, or a value it cannot take; the message says which.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws CommandLineError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text shown for --help and after a bad option.
std::string_view UsageText();

}  // namespace ortavel::sim
