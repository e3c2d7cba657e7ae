// The whole program in headless mode against the simulated unit: how long from start to the
// first answered poll ("first_poll_ms"), and how much of one core the idle program uses while
// it follows the unit for a minute ("cpu_percent"; the target is well under 2 %).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "control_unit/simulator.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;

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
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.PreloadedProgram = 1;
        sim::PseudoTerminalServer unit(options);
        unit.Start();
        testing::TempFolder folder;
        folder.Write("ov7.ini", testing::LoopbackSettings(unit.SlavePath()) + "[ov7]\r\ncom=1\r\n");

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

}  // namespace
}  // namespace ortavel
