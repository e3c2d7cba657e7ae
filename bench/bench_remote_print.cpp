// What a technician's "print" costs with the panel shown, offscreen: the session takes the line
// and the panel draws it. "ms_per_print" for the first 200 lines and for lines 3 801 to 4 000
// should be within a millisecond of each other: Memo1 keeps a bounded number of lines and the
// view only appends.
#include <benchmark/benchmark.h>
#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/settings_service.h"
#include "diagnostics/weighing_tests.h"
#include "link/event_log.h"
#include "operator/entry_gate.h"
#include "remote/remote_session.h"
#include "remote/ui/remote_panel.h"
#include "reports/report_printer.h"
#include "silent_ui.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"
#include "support/recording_events.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

// Prints timed in each iteration; "ms_per_print" divides the measured seconds by iterations times
// this count.
constexpr int kMeasuredPrints = 200;

// Stands in for the unit's downloads so the session can be built without a unit: no transfer is
// ever running, loads do nothing or report false, and there are no programs.
class NoDownloads : public UnitDownloads {
public:
    bool TransferRunning() const override { return false; }
    void TransferStep() override {}
    void LoadWorkProgramIntoUnit(int) override {}
    bool LoadNoteIntoUnit(int) override { return false; }
    int ProgramCount() const override { return 0; }
};

// The range(0) lines printed before the measured ones.
void RemotePrint(benchmark::State& state)
{
    // The last argument 0 keeps any platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "bench_remote_print";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    testing::TempFolder folder;
    bench::SilentUi ui;
    testing::RecordingEvents events;
    SettingsService settings(folder.Path() / "ov7.ini", events);
    SupervisionState supervision;
    MainWindowModel mainWindow;
    // The log goes to /dev/null with a fixed clock, so writing it adds no disk cost that grows
    // with the run.
    const EventLog log("/dev/null", [] { return LocalDateTime{2026, 1, 1, 8, 0, 0}; });
    std::unique_ptr<ReportPrinter> printer;
    NoDownloads downloads;
    const UnitLinkHandle noLink;
    const PanelKeepingUi panels(ui);
    WeighingTests weighing({.ui = ui,
                            .link = noLink,
                            .settings = settings,
                            .state = supervision,
                            .log = log,
                            .printer = printer,
                            .workingFolder = folder.Path()});
    RemoteSession session({.settings = settings,
                           .link = noLink,
                           .downloads = downloads,
                           .panels = panels,
                           .programPath = {},
                           .state = supervision,
                           .mainWindow = mainWindow,
                           .log = log,
                           .events = events,
                           .weighingTests = weighing});
    EntryGate gate(ui);
    RemotePanel panel(session, gate);
    panel.resize(600, 180);

    // One technician line: "print", a space, 60 letters and CRLF, the same for every print.
    const std::string line = "print " + std::string(60, 'x') + "\r\n";
    RemoteConnectionId connection = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Untimed set-up: each iteration opens a fresh connection with a new id, closing the
        // previous one first (the first pass closes id 0), sends the greeting, then fills the
        // panel with range(0) prints, each followed by a refresh.
        state.PauseTiming();
        session.ConnectionClosed(connection);
        session.Receive(++connection, std::string(kRemoteGreeting) + "\r\n", "127.0.0.1:1");
        for (long count = 0; count < state.range(0); ++count) {
            session.Receive(connection, line, "127.0.0.1:1");
            panel.Refresh();
        }
        state.ResumeTiming();
        // The steady clock covers only the measured prints, so the counter ignores the paused
        // filling even though the library's own time also covers it.
        const auto start = std::chrono::steady_clock::now();
        for (int count = 0; count < kMeasuredPrints; ++count) {
            benchmark::DoNotOptimize(session.Receive(connection, line, "127.0.0.1:1"));
            panel.Refresh();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // With 3 iterations and 200 prints each, 600 prints share the time; 0.3 s in all gives 0.5 ms
    // per print.
    state.counters["ms_per_print"] =
        seconds * 1000 / static_cast<double>(state.iterations() * kMeasuredPrints);
}

// Arg 0 times the first prints of a connection, Arg 3800 the prints after 3 800 earlier ones.
BENCHMARK(RemotePrint)->Arg(0)->Arg(3800)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ortavel
