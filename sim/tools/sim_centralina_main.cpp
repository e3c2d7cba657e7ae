// ortavel-sim-centralina: the simulated weighing control unit on a pseudo-terminal. The first
// line of standard output is the terminal's path, so a script can start the tool and hand the
// path to the workstation's port settings.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "control_unit/simulator.h"
#include "tool_support.h"

namespace {

using ortavel::sim::CommandLine;
using ortavel::sim::PseudoTerminalServer;
using ortavel::sim::TakeSignalsAsDescriptor;

// True while the tool should go on: the signal was SIGUSR1 and has been acted on.
bool HandleSignal(int signalDescriptor, PseudoTerminalServer& server)
{
    signalfd_siginfo information{};
    if (::read(signalDescriptor, &information, sizeof information) != sizeof information) {
        return true;
    }
    if (information.ssi_signo == SIGUSR1) {
        server.Model()->LosePrograms();
        return true;
    }
    return false;
}

// True while standard input is open; what arrives on it is not used.
bool DiscardInput()
{
    std::array<char, 256> discarded{};
    return ::read(STDIN_FILENO, discarded.data(), discarded.size()) > 0;
}

void ServeUntilAskedToEnd(int signalDescriptor, PseudoTerminalServer& server)
{
    for (;;) {
        std::array<pollfd, 2> watched{pollfd{STDIN_FILENO, POLLIN, 0},
                                      pollfd{signalDescriptor, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if ((watched[1].revents & POLLIN) != 0 && !HandleSignal(signalDescriptor, server)) {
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
    CommandLine commandLine;
    try {
        commandLine =
            ortavel::sim::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ortavel::sim::CommandLineError& error) {
        std::cerr << "ortavel-sim-centralina: " << error.what() << "\n\n"
                  << ortavel::sim::UsageText();
        return 2;
    }
    if (commandLine.HelpRequested) {
        std::cout << ortavel::sim::UsageText();
        return 0;
    }
    // SIGUSR1 makes the unit lose its programs.
    const int signalDescriptor = TakeSignalsAsDescriptor({SIGUSR1});
    if (signalDescriptor < 0) {
        std::perror("ortavel-sim-centralina: signalfd");
        return 1;
    }
    try {
        PseudoTerminalServer server(commandLine.Options);
        server.Start();
        std::cout << server.SlavePath() << std::endl;
        ServeUntilAskedToEnd(signalDescriptor, server);
        server.Stop();
    } catch (const std::exception& error) {
        std::cerr << "ortavel-sim-centralina: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
