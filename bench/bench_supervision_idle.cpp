// The whole program against the simulated unit: how long from start to the first answered
// poll ("first_poll_ms"), and how much of one core the idle program uses while it follows the
// unit for a minute ("cpu_percent"; the target is well under 2 %). Then the same with a unit
// that falls silent, headless and windowed, where every exchange waits its whole time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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

using bench::ProcessCpuSeconds;
using namespace std::chrono_literals;

// A simulated board-4 unit holding program 1, and a working folder whose settings reach it.
struct Installation {
    Installation() : unit(Options())
    {
        unit.Start();
        folder.Write("ov7.ini", testing::LoopbackSettings(unit.SlavePath()) + "[ov7]\r\ncom=1\r\n");
    }

    static sim::SimulatorOptions Options()
    {
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.PreloadedProgram = 1;
        return options;
    }

    sim::PseudoTerminalServer unit;
    testing::TempFolder folder;
};

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void IdleWorkstation(benchmark::State& state)
{
    const auto idle = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        Installation installation;
        sim::PseudoTerminalServer& unit = installation.unit;
        const testing::TempFolder& folder = installation.folder;

        const double cpuBefore = ChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        testing::ChildProcess program(ORTAVEL_BINARY,
                                      {"--headless", "--workdir", folder.Path().string()},
                                      {"ORTAVEL_LOCK=" + (folder / "ortavel.lock").string()});
        if (!program.WaitForOutput("PANEL 3 (", 30s)) {
            state.SkipWithError("the unit never answered");
            return;
        }
        const std::chrono::duration<double, std::milli> firstPoll =
            std::chrono::steady_clock::now() - start;

        std::this_thread::sleep_for(idle);
        program.WriteLine("exit");
        program.WaitForExit(30s);
        const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - start;
        const double cpu = ChildrenCpuSeconds() - cpuBefore;

        state.SetIterationTime(ran.count());
        state.counters["first_poll_ms"] = firstPoll.count();
        state.counters["cpu_percent"] = 100.0 * cpu / ran.count();
        unit.Stop();
    }
}

BENCHMARK(IdleWorkstation)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

bool UnitReceived(sim::PseudoTerminalServer& unit, std::string_view line)
{
    auto model = unit.Model();
    const auto& lines = model->ReceivedLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The program follows the unit, then the unit falls silent (switched off): every status request
// waits out its echoes on a line that never answers. Headless the waits are poll() calls;
// windowed (range 1, on the offscreen platform) they run a nested event loop, which must sleep
// as soundly. "cpu_percent" is the program's use of one core over the silent seconds.
void SilentUnit(benchmark::State& state)
{
    const bool windowed = state.range(0) == 1;
    const auto silence = std::chrono::seconds(state.range(1));
    for (auto _ : state) {
        Installation installation;
        sim::PseudoTerminalServer& unit = installation.unit;
        const testing::TempFolder& folder = installation.folder;

        std::vector<std::string> arguments{"--workdir", folder.Path().string()};
        std::vector<std::string> environment{"ORTAVEL_LOCK=" + (folder / "ortavel.lock").string()};
        // A first headless run leaves the work state behind, so that the window starts without
        // the message box about a missing temporary note, which would hold it still.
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
        if (windowed) {
            environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        } else {
            arguments.insert(arguments.begin(), "--headless");
        }
        testing::ChildProcess program(ORTAVEL_BINARY, arguments, environment);
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!UnitReceived(unit, "A\r") && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(100ms);
        }
        if (!UnitReceived(unit, "A\r")) {
            state.SkipWithError("the program never asked for the unit's status");
            return;
        }
        std::this_thread::sleep_for(2s);
        unit.Model()->SetFaults(sim::Faults{.Silent = true});

        const double cpuBefore = ProcessCpuSeconds(program.Pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(silence);
        const double cpu = ProcessCpuSeconds(program.Pid()) - cpuBefore;
        const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - start;

        state.SetIterationTime(ran.count());
        state.counters["cpu_percent"] = 100.0 * cpu / ran.count();
        unit.Stop();
    }
}

BENCHMARK(SilentUnit)
    ->ArgNames({"windowed", "seconds"})
    ->Args({0, 30})
    ->Args({1, 30})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ortavel
