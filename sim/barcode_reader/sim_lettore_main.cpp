// ortavel-sim-lettore: the simulated bin barcode reader on a pseudo-terminal. The first line of
// standard output is the terminal's path, so a script can start the tool and hand the path to
// the workstation's port settings. Codes go out at intervals from the command line, and each
// line typed on standard input goes out as a code at once.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "barcode_reader/reader_command_line.h"
#include "barcode_reader/reader_terminal.h"
#include "tool_support.h"

namespace {

using ortavel::sim::TakeSignalsAsDescriptor;
using Clock = std::chrono::steady_clock;
using ortavel::sim::BarcodeReaderTerminal;
using ortavel::sim::ReaderCommandLine;

void SendCode(BarcodeReaderTerminal& reader, const std::string& code)
{
    if (!reader.Send(code)) {
        std::cerr << "ortavel-sim-lettore: codice non inviato (nessuno legge il terminale): "
                  << code << '\n';
    }
}

// Sends every complete line of the input gathered so far, without its line end; false once
// standard input has ended.
bool SendTypedCodes(BarcodeReaderTerminal& reader, std::string& typed)
{
    std::array<char, 256> received{};
    const ssize_t count = ::read(STDIN_FILENO, received.data(), received.size());
    if (count <= 0) {
        return false;
    }
    typed.append(received.data(), static_cast<std::size_t>(count));
    for (std::size_t end = typed.find('\n'); end != std::string::npos; end = typed.find('\n')) {
        std::string code = typed.substr(0, end);
        typed.erase(0, end + 1);
        if (!code.empty() && code.back() == '\r') {
            code.pop_back();
        }
        if (!code.empty()) {
            SendCode(reader, code);
        }
    }
    return true;
}

int MillisecondsUntil(Clock::time_point moment)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

void ServeUntilAskedToEnd(int signalDescriptor, BarcodeReaderTerminal& reader,
                          const ReaderCommandLine& commandLine)
{
    std::string typed;
    std::size_t nextCode = 0;
    auto nextTime = Clock::now() + commandLine.Every;
    for (;;) {
        const bool timed = !commandLine.Codes.empty();
        std::array<pollfd, 2> watched{pollfd{STDIN_FILENO, POLLIN, 0},
                                      pollfd{signalDescriptor, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), timed ? MillisecondsUntil(nextTime) : -1) < 0) {
            continue;
        }
        if (watched[1].revents != 0) {
            return;
        }
        if (watched[0].revents != 0 && !SendTypedCodes(reader, typed)) {
            return;
        }
        if (timed && Clock::now() >= nextTime) {
            SendCode(reader, commandLine.Codes[nextCode]);
            nextCode = (nextCode + 1) % commandLine.Codes.size();
            nextTime = Clock::now() + commandLine.Every;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ReaderCommandLine commandLine;
    try {
        commandLine =
            ortavel::sim::ParseReaderCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ortavel::sim::ReaderCommandLineError& error) {
        std::cerr << "ortavel-sim-lettore: " << error.what() << "\n\n"
                  << ortavel::sim::ReaderUsageText();
        return 2;
    }
    if (commandLine.HelpRequested) {
        std::cout << ortavel::sim::ReaderUsageText();
        return 0;
    }
    const int signalDescriptor = TakeSignalsAsDescriptor();
    if (signalDescriptor < 0) {
        std::perror("ortavel-sim-lettore: signalfd");
        return 1;
    }
    try {
        BarcodeReaderTerminal reader;
        std::cout << reader.SlavePath() << std::endl;
        ServeUntilAskedToEnd(signalDescriptor, reader, commandLine);
    } catch (const std::exception& error) {
        std::cerr << "ortavel-sim-lettore: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
