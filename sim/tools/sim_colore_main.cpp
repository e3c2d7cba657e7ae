// ortavel-sim-colore: the simulated colour unit on loopback. The first line of standard output
// gives its three ports ("porta N telnet N risveglio N"), so a script can start the tool and
// write them into the workstation's settings; then one line for each halt and each wake-up.
// Lines on standard input switch its faults while it serves ("irraggiungibile",
// "raggiungibile").
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "colour_unit/colour_command_line.h"
#include "colour_unit/colour_console.h"
#include "colour_unit/colour_unit_simulator.h"
#include "tool_support.h"

namespace {

using ortavel::sim::ColourCommandLine;
using ortavel::sim::ColourFaults;
using ortavel::sim::ColourUnitSimulator;
using ortavel::sim::TakeSignalsAsDescriptor;

// Applies each whole line that arrived on standard input to the unit's faults; false once the
// input has ended.
bool FollowInput(ColourUnitSimulator& unit, ColourFaults& faults, std::string& partial)
{
    std::array<char, 256> received{};
    const auto count = ::read(STDIN_FILENO, received.data(), received.size());
    if (count <= 0) {
        return false;
    }
    partial.append(received.data(), static_cast<std::size_t>(count));
    for (auto end = partial.find('\n'); end != std::string::npos; end = partial.find('\n')) {
        const std::string line = partial.substr(0, end);
        partial.erase(0, end + 1);
        if (ortavel::sim::ApplyColourConsoleLine(line, faults)) {
            unit.SetFaults(faults);
        } else {
            std::cerr << "ortavel-sim-colore: comando sconosciuto: " << line << '\n';
        }
    }
    return true;
}

void ServeUntilAskedToEnd(ColourUnitSimulator& unit, ColourFaults faults, int signalDescriptor)
{
    std::string partial;
    for (;;) {
        std::array<pollfd, 2> watched{pollfd{STDIN_FILENO, POLLIN, 0},
                                      pollfd{signalDescriptor, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if (watched[1].revents != 0) {
            return;
        }
        if (watched[0].revents != 0 && !FollowInput(unit, faults, partial)) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ColourCommandLine commandLine;
    try {
        commandLine =
            ortavel::sim::ParseColourCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ortavel::sim::ColourCommandLineError& error) {
        std::cerr << "ortavel-sim-colore: " << error.what() << "\n\n"
                  << ortavel::sim::ColourUsageText();
        return 2;
    }
    if (commandLine.HelpRequested) {
        std::cout << ortavel::sim::ColourUsageText();
        return 0;
    }
    const int signalDescriptor = TakeSignalsAsDescriptor();
    if (signalDescriptor < 0) {
        std::perror("ortavel-sim-colore: signalfd");
        return 1;
    }
    try {
        ColourUnitSimulator unit(commandLine.Options);
        std::cout << "porta " << unit.LinkPort() << " telnet " << unit.TelnetPort() << " risveglio "
                  << unit.WakeUpPort() << std::endl;
        // Only the serving thread writes from here on.
        unit.SetEventHandler([](const std::string& event) { std::cout << event << std::endl; });
        unit.Start();
        ServeUntilAskedToEnd(unit, commandLine.Options.InitialFaults, signalDescriptor);
        unit.Stop();
    } catch (const std::exception& error) {
        std::cerr << "ortavel-sim-colore: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
