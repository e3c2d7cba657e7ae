// What the simulators' tools share: a command line read against a table of options, and the
// signals that end a tool, taken as a descriptor its serving loop can poll.
#pragma once

#include <signal.h>
#include <sys/signalfd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"

namespace ortavel::sim {

// One option of a tool: its name, whether a value follows it, and what it does to the command
// line being read.
template <typename Line>
struct OptionRule {
    std::string_view Name;
    bool TakesValue;
    void (*Apply)(Line& line, std::string_view name, std::string_view value);
};

// The value of a numeric option, which must lie in low..high; Error names the option otherwise.
template <typename Error>
int NumberIn(std::string_view option, std::string_view value, int low, int high)
{
    const std::optional<int> number = TryStrToInt(value);
    if (!number || *number < low || *number > high) {
        throw Error("valore non valido per " + std::string(option) + ": " + std::string(value));
    }
    return *number;
}

// The arguments after the program name, each applied by its rule in turn; Error for an unknown
// option or a missing value.
template <typename Error, typename Line, std::size_t Count>
Line ParseOptions(const std::array<OptionRule<Line>, Count>& rules,
                  const std::vector<std::string>& arguments)
{
    Line line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& name = arguments[index];
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&name](const auto& each) { return each.Name == name; });
        if (rule == rules.end()) {
            throw Error("opzione sconosciuta: " + name);
        }
        std::string_view value;
        if (rule->TakesValue) {
            if (index + 1 == arguments.size()) {
                throw Error("manca il valore di " + name);
            }
            value = arguments[++index];
        }
        rule->Apply(line, name, value);
    }
    return line;
}

// Blocks SIGINT, SIGTERM and the tool's own further signals, and returns a descriptor that
// becomes readable when one arrives, or -1 when none could be made. They are blocked before
// any serving thread starts, so the descriptor takes them all.
inline int TakeSignalsAsDescriptor(std::initializer_list<int> further = {})
{
    sigset_t signals;
    ::sigemptyset(&signals);
    ::sigaddset(&signals, SIGINT);
    ::sigaddset(&signals, SIGTERM);
    for (const int signal : further) {
        ::sigaddset(&signals, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return ::signalfd(-1, &signals, SFD_CLOEXEC);
}

}  // namespace ortavel::sim
