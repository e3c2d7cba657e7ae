// "Funzione Oscilloscopio" (TTestOscilloscopio): the load-cell signal of one weighing line, one
// cup at a time, drawn against the line's weighing window, so that service staff can move the
// encoder's zero phase until the window sits on the flat part of the signal.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "diagnostics/view_fields.h"
#include "link/test_frames.h"

namespace ortavel {

class cVX40;
class ReportPrinter;
struct MachineConfig;

constexpr int kTraceSamples = 100;
// The cups whose traces are counted for the coverage.
constexpr int kCountedCups = 500;

// A chart series: point 0 repeats point 1, points 1 to 100 are the x positions.
using TraceSeries = std::array<double, kTraceSamples + 1>;

// The x axis' label at a position: the number right-aligned in 2.
std::string PositionLabel(int position);

class OscilloscopeModel : public LiveView {
public:
    std::string Linea = "1";
    UpDown Line{1, kTestLines, 1};
    std::string Limite = "300";
    UpDown Threshold{100, 1000, 300};
    LineFields Inizio;  // shown as "inizio1", "Inizio2".."Inizio4"
    LineFields Fine;
    std::string Tazza;
    std::string Minimo;
    std::string Massimo;
    std::string Fase;
    UpDown Phase{0, 99, 0};
    bool saveflag = false;
    std::string copertura;

    bool Running = false;
    // The green series (inside the weighing window, scaled) and the red one (outside it).
    TraceSeries InsideWindow{};
    TraceSeries OutsideWindow{};
    double AxisMinimum = 0;
    double AxisMaximum = 0;

    std::string Caption() const override { return "Funzione Oscilloscopio"; }
    bool Type(std::string_view component, std::string_view text) override;
    // "Cattura" (which reads "Ferma" while running), "Zoom", "Globale", "Stampa", "Aggiorna".
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    std::string CaptureCaption() const { return Running ? "Ferma" : "Cattura"; }

    struct Context {
        cVX40* Link = nullptr;
        Ui* Operator = nullptr;
        ReportPrinter* Printer = nullptr;
        const MachineConfig* Config = nullptr;
        std::filesystem::path TraceFolder{};
    };
    // The windows of the lines and the zero phase from the installation, the chart empty. The
    // cup counts stay: they belong to the line, not to one opening of the view.
    void Open(const Context& context);
    // A capture still running ends, as "Ferma" ends it.
    void Close();
    // The phase the operator settled on becomes the reference of the next opening.
    int SettledPhase() const { return Phase.Position; }

    // One trace of the capture: logged when asked, counted, shown and drawn.
    void Present(const rcTracciaGrafica& trace);
    // Draws the samples with the circular shift of the phase moved since the view opened.
    void Redraw();

    int CupCount(int cup) const { return cupCounts_.at(static_cast<std::size_t>(cup - 1)); }

private:
    void ToggleCapture();
    void StartCapture();
    void StopCapture();
    void Zoom();
    void Global();
    void Print();
    void CountCup(std::string_view cupText);
    void LogTrace(const rcTracciaGrafica& trace);
    int SelectedLine() const;

    Context context_;
    int phaseReference_ = 0;
    int windowStart_ = 1;
    int windowEnd_ = 1;
    std::array<int, kTraceSamples> samples_{};
    std::array<int, kCountedCups> cupCounts_{};
};

}  // namespace ortavel
