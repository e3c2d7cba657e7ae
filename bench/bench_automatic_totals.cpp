// The totals that follow the grading, against the simulated unit paced at the line's real
// 19 200 baud: the whole program, headless, watches the unit grade for a while with
// "aggiorna_totali" at the seconds given (30 is the default, 0 switches them off).
// "line_percent" is the share of the serial line's time the automatic class requests take:
// their count times the wire time of one ("V02\r" out, "V02" echoed, 13 calibre and 30 exit
// fields of 8 characters and "\r" back, plus the pause before the reply and the silence that
// ends it) over the time watched; the target is at most 5 %. "polls_percent" is the same share
// for the status polls, for comparison, and "cpu_percent" the program's use of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "control_unit/simulator.h"
#include "program_usage.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;

constexpr double kSecondsPerByte = 10.0 / 19200.0;  // start bit, 8 data bits, stop bit
constexpr double kReplyPauses = 0.000864 + 0.001;
constexpr double kTotalsExchange = (4 + 3 + 13 * 8 + 30 * 8 + 1) * kSecondsPerByte + kReplyPauses;
// "A1\r" out, "A1" echoed, 17 characters back.
constexpr double kPollExchange = (3 + 2 + 17) * kSecondsPerByte + kReplyPauses;

bool IsTotalsRequest(const std::string& line)
{
    return line.size() == 4 && line[0] == 'V' && line.ends_with("2\r");
}

void AutomaticTotals(benchmark::State& state)
{
    const auto watched = std::chrono::seconds(state.range(1));
    for (auto _ : state) {
        sim::SimulatorOptions options;
        options.Paced = true;
        options.BoardType = 4;
        options.PreloadedProgram = 1;
        options.StandbyBeforeGrading = 200ms;
        sim::PseudoTerminalServer unit(options);
        unit.Start();
        testing::TempFolder folder;
        std::string settings = testing::LoopbackSettings(unit.SlavePath());
        settings.insert(settings.find("com1="),
                        "aggiorna_totali=" + std::to_string(state.range(0)) + "\r\n");
        folder.Write("ov7.ini", settings + "[ov7]\r\ncom=1\r\n");

        testing::ChildProcess program(ORTAVEL_BINARY,
                                      {"--headless", "--workdir", folder.Path().string()},
                                      {"ORTAVEL_LOCK=" + (folder / "ortavel.lock").string()});
        if (!program.WaitForOutput("PANEL 3 (4)Lav.\n", 30s)) {
            state.SkipWithError("the unit never graded");
            return;
        }
        unit.Model()->ClearReceivedLines();
        const double cpuBefore = bench::ProcessCpuSeconds(program.Pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(watched);
        const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - start;
        const double cpu = bench::ProcessCpuSeconds(program.Pid()) - cpuBefore;
        int totals = 0;
        int polls = 0;
        for (const std::string& line : unit.Model()->ReceivedLines()) {
            totals += IsTotalsRequest(line) ? 1 : 0;
            polls += line.starts_with("A") ? 1 : 0;
        }
        program.WriteLine("exit");
        program.WaitForExit(30s);
        unit.Stop();

        state.SetIterationTime(ran.count());
        state.counters["totals_requests"] = totals;
        state.counters["line_percent"] = 100.0 * totals * kTotalsExchange / ran.count();
        state.counters["polls_percent"] = 100.0 * polls * kPollExchange / ran.count();
        state.counters["cpu_percent"] = 100.0 * cpu / ran.count();
    }
}

BENCHMARK(AutomaticTotals)
    ->Args({30, 90})
    ->Args({0, 90})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ortavel
