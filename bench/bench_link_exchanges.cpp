// Request/reply exchanges of the real link (cPort, cVX40) against the simulated unit paced at
// the line's real 19 200 baud. Each benchmark reports "ratio": the time an exchange took
// divided by the wire time of every byte it moves in both directions plus the fixed pauses
// (the 0.864 ms pause before a reply is read, and the 1 ms of silence by which a read knows a
// reply has ended). The target is at most 1.2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "control_unit/simulator.h"
#include "link/cport.h"
#include "link/cvx40.h"
#include "silent_ui.h"

namespace ortavel {
namespace {

constexpr double kSecondsPerByte = 10.0 / 19200.0;  // start bit, 8 data bits, stop bit
constexpr double kPauseBeforeReply = 0.000864;
constexpr double kEndOfReplySilence = 0.001;

using bench::SilentUi;

// One paced unit and one link for the whole run, brought into service once.
struct PacedLink {
    PacedLink()
        : unit(Options()),
          log(std::filesystem::temp_directory_path() / "ortavel-bench-lm3.log",
              [] { return LocalDateTime{}; })
    {
        unit.Start();
        link = std::make_unique<cVX40>(std::make_unique<cPort>(1, 19200, unit.SlavePath()), clock,
                                       log, ui);
        link->Open();
    }
    static sim::SimulatorOptions Options()
    {
        sim::SimulatorOptions options;
        options.Paced = true;
        options.BoardType = 4;
        return options;
    }
    sim::PseudoTerminalServer unit;
    SteadyLinkClock clock;
    SilentUi ui;
    EventLog log;
    std::unique_ptr<cVX40> link;
};

PacedLink& Link()
{
    static PacedLink link;
    return link;
}

// Times one exchange per iteration and reports its ratio to the wire time.
template <class Exchange>
void MeasureExchange(benchmark::State& state, std::size_t bytesOnTheWire, bool hasReply,
                     Exchange exchange)
{
    const double expected = static_cast<double>(bytesOnTheWire) * kSecondsPerByte +
                            (hasReply ? kPauseBeforeReply + kEndOfReplySilence : 0.0);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool succeeded = exchange(*Link().link);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!succeeded) {
            state.SkipWithError("the exchange failed");
            return;
        }
        state.SetIterationTime(took.count());
        total += took.count();
    }
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / expected;
    state.counters["wire_ms"] = expected * 1000;
}

void StatusA(benchmark::State& state)
{
    // "A\r" out, "A" echoed, 15-character reply.
    MeasureExchange(state, 2 + 1 + 15, true, [](cVX40& link) { return link.RequestStatus(); });
}

void StatusA1(benchmark::State& state)
{
    MeasureExchange(state, 3 + 2 + 17, true,
                    [](cVX40& link) { return link.RequestStatusExtended(); });
}

void Version(benchmark::State& state)
{
    const std::size_t reply = sim::SimulatorOptions{}.FirmwareVersion.size() + 1;
    MeasureExchange(state, 3 + 2 + reply, true, [](cVX40& link) { return link.RequestVersion(); });
}

void TotalsOfAClass(benchmark::State& state)
{
    // "V12\r" out, "V12" echoed, 13 calibre and 30 exit fields of 8 characters and "\r".
    MeasureExchange(state, 4 + 3 + 13 * 8 + 30 * 8 + 1, true,
                    [](cVX40& link) { return link.RequestTotals(1); });
}

void WorkProgramLine(benchmark::State& state)
{
    // A program line: every data character goes out and comes back, then the carriage return.
    const std::string argument = "050" + std::string(39, '0');
    MeasureExchange(state, 2 * (1 + argument.size()) + 1, false,
                    [&argument](cVX40& link) { return link.SendWorkProgramLine(argument); });
}

BENCHMARK(StatusA)->UseManualTime()->Iterations(40);
BENCHMARK(StatusA1)->UseManualTime()->Iterations(40);
BENCHMARK(Version)->UseManualTime()->Iterations(40);
BENCHMARK(TotalsOfAClass)->UseManualTime()->Iterations(20);
BENCHMARK(WorkProgramLine)->UseManualTime()->Iterations(20);

}  // namespace
}  // namespace ortavel
