// The headless program grading against the simulated unit while a remote client floods its
// server and never reads, through a small receive buffer: 4 KB blocks that begin with a wrong
// greeting ("greeting:0"), or, logged in, blocks of "status" lines, each of which is answered
// ("greeting:1"). Every second the console is asked for a view and the time to its answer is
// taken. Reports the slowest and the mean answer ("console_max_ms", "console_mean_ms", the goal
// under 50 ms), the lines the unit received every 5 s ("unit_lines_per_5s") and the second at
// which the server dropped the client ("client_dropped_after_s", -1 if it never did).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "control_unit/simulator.h"
#include "remote/remote_session.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int FreeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// A client that takes almost nothing: its receive buffer is set before it connects.
int ConnectNotReading(int port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

long UnitLines(sim::PseudoTerminalServer& unit)
{
    return static_cast<long>(unit.Model()->ReceivedLines().size());
}

// What the client sends, again and again.
std::string FloodBlock(bool loggedIn)
{
    std::string block;
    if (loggedIn) {
        while (block.size() + 8 <= 4096) {
            block += "status\r\n";
        }
    } else {
        block = "wrong\r\n";
    }
    block.resize(4096, 'x');
    return block;
}

void NonReadingPeer(benchmark::State& state)
{
    const auto length = std::chrono::seconds(state.range(0));
    const bool loggedIn = state.range(1) != 0;
    for (auto _ : state) {
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.PreloadedProgram = 1;
        sim::PseudoTerminalServer unit(options);
        unit.Start();
        testing::TempFolder folder;
        const int port = FreeLoopbackPort();
        folder.Write("ov7.ini",
                     testing::LoopbackSettings(unit.SlavePath(), port) + "[ov7]\r\ncom=1\r\n");
        testing::ChildProcess program(ORTAVEL_BINARY,
                                      {"--headless", "--workdir", folder.Path().string()},
                                      {"ORTAVEL_LOCK=" + (folder / "ortavel.lock").string()});
        if (!program.WaitForOutput("PANEL 3 (", 30s)) {
            state.SkipWithError("the unit never answered");
            return;
        }
        const int client = ConnectNotReading(port);
        if (client < 0) {
            state.SkipWithError("the remote server does not listen");
            return;
        }
        if (loggedIn) {
            const std::string greeting = std::string(kRemoteGreeting) + "\r\n";
            ::send(client, greeting.data(), greeting.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(200ms);
        }
        std::atomic<bool> flooding = true;
        std::atomic<double> droppedAfter = -1;
        const auto start = Clock::now();
        std::thread flood([&] {
            const std::string block = FloodBlock(loggedIn);
            while (flooding) {
                if (::send(client, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                    errno != EAGAIN && errno != EWOULDBLOCK) {
                    droppedAfter = std::chrono::duration<double>(Clock::now() - start).count();
                    return;
                }
                std::this_thread::sleep_for(10ms);
            }
        });

        const long linesBefore = UnitLines(unit);
        std::vector<double> answers;
        for (auto next = start + 1s; next < start + length; next += 1s) {
            std::this_thread::sleep_until(next);
            const std::size_t from = program.Output().size();
            const auto asked = Clock::now();
            program.WriteLine("menu Aiuto/Informazioni");
            if (!program.WaitForOutput("VIEW Informazioni Programma", 10s, from)) {
                answers.push_back(10000);
                continue;
            }
            answers.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        }
        const double ran = std::chrono::duration<double>(Clock::now() - start).count();
        const long lines = UnitLines(unit) - linesBefore;
        flooding = false;
        flood.join();
        ::close(client);
        program.WriteLine("exit");
        program.WaitForExit(30s);

        state.SetIterationTime(ran);
        state.counters["console_max_ms"] =
            answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end());
        double sum = 0;
        for (const double answer : answers) {
            sum += answer;
        }
        state.counters["console_mean_ms"] = answers.empty() ? 0 : sum / static_cast<double>(answers.size());
        state.counters["unit_lines_per_5s"] = 5.0 * static_cast<double>(lines) / ran;
        state.counters["client_dropped_after_s"] = droppedAfter.load();
        unit.Stop();
    }
}

BENCHMARK(NonReadingPeer)
    ->ArgNames({"seconds", "greeting"})
    ->Args({120, 0})
    ->Args({120, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ortavel
