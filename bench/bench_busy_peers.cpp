// The windowed program (offscreen) with a silent unit, while remote clients keep its server
// busy: first one that sends a byte every 100 ms, then one that connects and half-closes every
// half second. Each phase lasts the given seconds and reports the program's use of one core
// ("*_cpu_percent") and how much its resident memory grew ("*_rss_growth_mb"); the targets are
// under 2 % and under 2 MB. Every exchange with a silent unit waits its whole time, so nearly
// every socket event arrives during a wait.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "control_unit/simulator.h"
#include "program_usage.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;

// A port on loopback that nobody listens on now.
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

int ConnectTo(int port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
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

bool UnitReceived(sim::PseudoTerminalServer& unit, std::string_view line)
{
    auto model = unit.Model();
    const auto& lines = model->ReceivedLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct Usage {
    double CpuPercent;
    double RssGrowthMegabytes;
};

// Runs the client for the given time and reports what the program spent meanwhile.
Usage Measure(int pid, std::chrono::seconds length, const std::function<void()>& clientStep,
              std::chrono::milliseconds pace)
{
    const double cpuBefore = bench::ProcessCpuSeconds(pid);
    const double rssBefore = bench::ResidentBytes(pid);
    const auto start = std::chrono::steady_clock::now();
    for (auto next = start; next < start + length; next += pace) {
        clientStep();
        std::this_thread::sleep_until(next + pace);
    }
    const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - start;
    return {100.0 * (bench::ProcessCpuSeconds(pid) - cpuBefore) / ran.count(),
            (bench::ResidentBytes(pid) - rssBefore) / (1024.0 * 1024.0)};
}

void BusyPeersOfASilentUnit(benchmark::State& state)
{
    const auto phase = std::chrono::seconds(state.range(0));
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
        const std::vector<std::string> environment{
            "ORTAVEL_LOCK=" + (folder / "ortavel.lock").string()};
        // A first headless run leaves the work state behind, so that the window starts without
        // the message box about a missing temporary note.
        {
            testing::ChildProcess first(
                ORTAVEL_BINARY, {"--headless", "--workdir", folder.Path().string()}, environment);
            if (!first.WaitForOutput("PANEL 3 (", 30s)) {
                state.SkipWithError("the unit never answered");
                return;
            }
            first.WriteLine("exit");
            first.WaitForExit(30s);
        }
        unit.Model()->ClearReceivedLines();
        std::vector<std::string> windowed = environment;
        windowed.emplace_back("QT_QPA_PLATFORM=offscreen");
        testing::ChildProcess program(ORTAVEL_BINARY, {"--workdir", folder.Path().string()},
                                      windowed);
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!UnitReceived(unit, "A\r") && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(100ms);
        }
        if (!UnitReceived(unit, "A\r")) {
            state.SkipWithError("the program never asked for the unit's status");
            return;
        }
        unit.Model()->SetFaults(sim::Faults{.Silent = true});
        std::this_thread::sleep_for(2s);

        const int trickling = ConnectTo(port);
        if (trickling < 0) {
            state.SkipWithError("the remote server does not listen");
            return;
        }
        const Usage trickle = Measure(
            program.Pid(), phase,
            [trickling] { ::send(trickling, "x", 1, MSG_NOSIGNAL); }, 100ms);
        ::close(trickling);

        const Usage halfClosing = Measure(
            program.Pid(), phase,
            [port] {
                const int client = ConnectTo(port);
                if (client >= 0) {
                    ::shutdown(client, SHUT_WR);
                    ::close(client);
                }
            },
            500ms);

        state.SetIterationTime(static_cast<double>(2 * phase.count()));
        state.counters["trickle_cpu_percent"] = trickle.CpuPercent;
        state.counters["trickle_rss_growth_mb"] = trickle.RssGrowthMegabytes;
        state.counters["half_close_cpu_percent"] = halfClosing.CpuPercent;
        state.counters["half_close_rss_growth_mb"] = halfClosing.RssGrowthMegabytes;
        unit.Stop();
    }
}

BENCHMARK(BusyPeersOfASilentUnit)
    ->ArgName("seconds")
    ->Arg(30)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ortavel
