// What one trace costs the oscilloscope: the loop hands the view a trace (decode into the model,
// the shifted series), the dialog redraws and the chart paints it, offscreen. At ten traces a
// second "cpu_percent_at_10_per_second" is the share of one core that takes; it should stay a
// few percent at most.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPixmap>

#include <cstdlib>
#include <ctime>
#include <string>

#include "config/machine_config.h"
#include "diagnostics/oscilloscope.h"
#include "diagnostics/ui/oscilloscope_dialog.h"
#include "operator/entry_gate.h"
#include "support/scripted_ui.h"

namespace ortavel {
namespace {

rcTracciaGrafica Trace(int cup)
{
    rcTracciaGrafica trace{std::to_string(cup), "  40", " 812", {}, 101};
    for (std::size_t sample = 0; sample < trace.Samples.size(); ++sample) {
        const int level = sample < 25 ? static_cast<int>(sample) * 32 : 800 + cup % 13;
        trace.Samples[sample] = std::to_string(level);
    }
    return trace;
}

void OscilloscopeRedraw(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "bench_oscilloscope_redraw";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    MachineConfig config;
    config.WeighStart = {30, 30, 30, 30};
    config.WeighEnd = {70, 70, 70, 70};
    config.CupCount = 120;
    OscilloscopeModel model;
    model.Open({.Config = &config});
    model.Running = true;
    testing::ScriptedUi nobody;
    EntryGate gate(nobody);
    TTestOscilloscopio dialog(model, gate);
    dialog.resize(1000, 680);
    dialog.show();
    QPixmap canvas(dialog.size());

    int cup = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        model.Present(Trace(++cup % 120 + 1));
        dialog.Redraw();
        dialog.render(&canvas);
    }
    const double cpuSecondsPerTrace = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                                      static_cast<double>(state.iterations());
    state.counters["cpu_percent_at_10_per_second"] = cpuSecondsPerTrace * 10 * 100;
}

BENCHMARK(OscilloscopeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ortavel
