// The command line of the simulated barcode reader's tool: Italian option names, like the
// control unit's tool.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel::sim {

struct ReaderCommandLine {
    // Sent in turn, one every Every, over and over; none: codes come only from standard input.
    std::vector<std::string> Codes;
    std::chrono::seconds Every{5};
    bool HelpRequested = false;
};

// An option the tool does not know, or a value it cannot take; the message says which.
class ReaderCommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws ReaderCommandLineError.
ReaderCommandLine ParseReaderCommandLine(const std::vector<std::string>& arguments);

// The text shown for --help and after a bad option.
std::string_view ReaderUsageText();

}  // namespace ortavel::sim
