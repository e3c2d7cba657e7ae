// ortavel-sim-colore: the simulated colour unit on loopback. The first line of standard output
// gives its three ports ("porta N telnet N risveglio N"), so a script can start the tool and
// write them into the workstation's settings; then one line for each halt and each wake-up.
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
#include "colour_unit/colour_unit_simulator.h"
#include "tool_support.h"

namespace {

using ortavel::sim::ColourCommandLine;
using ortavel::sim::ColourUnitSimulator;
using ortavel::sim::TakeSignalsAsDescriptor;

// True while standard input is open; what arrives on it is not used.
bool DiscardInput()
{
    std::array<char, 256> discarded{};
    return ::read(STDIN_FILENO, discarded.data(), discarded.size()) > 0;
}

void ServeUntilAskedToEnd(int signalDescriptor)
{
    for (;;) {
        std::array<pollfd, 2> watched{pollfd{STDIN_FILENO, POLLIN, 0},
                                      pollfd{signalDescriptor, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if (watched[1].revents != 0) {
            return;
        }
        if (watched[0].revents != 0 && !DiscardInput()) {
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
        ServeUntilAskedToEnd(signalDescriptor);
        unit.Stop();
    } catch (const std::exception& error) {
        std::cerr << "ortavel-sim-colore: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
