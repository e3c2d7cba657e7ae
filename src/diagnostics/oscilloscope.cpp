/*
 * Drives the oscilloscope view. Open takes the line windows and the zero phase from the
 * installation. "Cattura" asks the link for traces of the selected line above the chosen
 * threshold. Each trace then goes through Present: it is logged when saveflag is set, counted for
 * the coverage, shown, and redrawn. Redraw splits the samples into two series at the weighing
 * window, moved round by how far the phase has changed since Open. Zoom and Global set the y axis
 * range.
 */
#include "diagnostics/oscilloscope.h"

#include <algorithm>

#include "archive/company_files.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "link/cvx40.h"
#include "platform/files.h"

namespace ortavel {

using namespace literals;

namespace {

// The y axis top after Open, multiplied by the weight multiplier when that is above 0: with
// multiplier 2 it is 2046.
constexpr int kFullScale = 1023;
constexpr double kGlobalMaximum = 1024;
constexpr double kZoomHeadroom = 0.2;
constexpr std::size_t kWindowWidth = 3;
constexpr std::size_t kCoverageWidth = 4;

// ("Fine", 1) gives "Fine1" and ("Inizio", 3) gives "Inizio3"; only ("Inizio", 1) differs.
std::string WindowFieldName(std::string_view stem, int line)
{
    // The first start field is spelled in lower case, as the view has always named it.
    if (stem == "Inizio" && line == 1) {
        return "inizio1";
    }
    return std::string(stem) + std::to_string(line);
}

}  // namespace

std::string PositionLabel(int position)
{
    return RightAlignedNumber(position, 2);
}

bool OscilloscopeModel::Type(std::string_view component, std::string_view text)
{
    if (component == "Linea") {
        // Another line has other cups: the coverage starts again.
        if (Line.TypeNumber(text)) {
            Linea = std::to_string(Line.Position);
            cupCounts_.fill(0);
        }
        return true;
    }
    if (component == "Limite") {
        if (Threshold.TypeNumber(text)) {
            Limite = ZeroFilledNumber(Threshold.Position, 3);
        }
        return true;
    }
    if (component == "Fase") {
        if (Phase.TypeNumber(text)) {
            Fase = RightAlignedNumber(Phase.Position, 3);
            // A new phase is drawn at once from the samples already held, with no new capture.
            Redraw();
        }
        return true;
    }
    if (component == "saveflag") {
        // Text that reads as no tick keeps the current setting.
        saveflag = TypedTick(text).value_or(saveflag);
        return true;
    }
    for (int line = 1; line <= kTestLines; ++line) {
        const auto index = static_cast<std::size_t>(line - 1);
        if (component == WindowFieldName("Inizio", line)) {
            // Window edges are kept as typed; they take effect only when the next capture starts.
            Inizio[index] = text;
            return true;
        }
        if (component == WindowFieldName("Fine", line)) {
            Fine[index] = text;
            return true;
        }
    }
    return false;
}

PressOutcome OscilloscopeModel::Press(std::string_view button)
{
    if (button == "Cattura") {
        ToggleCapture();
    } else if (button == "Zoom") {
        Zoom();
    } else if (button == "Globale") {
        Global();
    } else if (button == "Stampa") {
        Print();
    } else if (button == "Aggiorna") {
        // "Aggiorna" is handed back as a confirmation for the caller to handle.
        return PressOutcome::Confirms;
    } else {
        return PressOutcome::NoSuchButton;
    }
    return PressOutcome::Done;
}

std::vector<ViewField> OscilloscopeModel::Fields() const
{
    std::vector<ViewField> fields{{"Linea", Linea}, {"Limite", Limite}};
    for (int line = 1; line <= kTestLines; ++line) {
        const auto index = static_cast<std::size_t>(line - 1);
        fields.push_back({WindowFieldName("Inizio", line), Inizio[index]});
        fields.push_back({WindowFieldName("Fine", line), Fine[index]});
    }
    fields.insert(fields.end(), {{"Tazza", Tazza},
                                 {"Minimo", Minimo},
                                 {"Massimo", Massimo},
                                 {"Fase", Fase},
                                 {"saveflag", saveflag ? "1" : "0"},
                                 {"copertura", copertura},
                                 {"Cattura", CaptureCaption()}});
    return fields;
}

void OscilloscopeModel::Open(const Context& context)
{
    context_ = context;
    const MachineConfig& config = *context.Config;
    for (std::size_t line = 0; line < Inizio.size(); ++line) {
        Inizio[line] = RightAlignedNumber(config.WeighStart[line], kWindowWidth);
        Fine[line] = RightAlignedNumber(config.WeighEnd[line], kWindowWidth);
    }
    // The phase opened with becomes the reference, so the first Redraw after Open has a shift of
    // 0.
    Phase.Position = std::clamp(config.EncoderZero, Phase.Minimum, Phase.Maximum);
    phaseReference_ = Phase.Position;
    Fase = RightAlignedNumber(config.EncoderZero, 3);
    Running = false;
    samples_.fill(0);
    InsideWindow.fill(0);
    OutsideWindow.fill(0);
    // Global sets 0 to 1024, but the maximum is replaced just below by the full scale.
    Global();
    const int multiplier = config.WeightMultiplier;
    AxisMaximum = multiplier > 0 ? kFullScale * multiplier : kFullScale;
}

void OscilloscopeModel::Close()
{
    if (Running) {
        StopCapture();
    }
}

int OscilloscopeModel::SelectedLine() const
{
    return std::clamp(TryStrToInt(Linea).value_or(1), 1, kTestLines);
}

void OscilloscopeModel::ToggleCapture()
{
    if (Running) {
        StopCapture();
    } else {
        StartCapture();
    }
}

void OscilloscopeModel::StartCapture()
{
    samples_.fill(0);
    InsideWindow.fill(0);
    OutsideWindow.fill(0);
    const int line = SelectedLine();
    const auto index = static_cast<std::size_t>(line - 1);
    // Edges that are no number read as 1.
    windowStart_ = TryStrToInt(Inizio[index]).value_or(1);
    windowEnd_ = TryStrToInt(Fine[index]).value_or(1);
    if (context_.Link != nullptr) {
        Running = context_.Link->StartGraphicTrace(std::to_string(line) + Limite);
    }
}

void OscilloscopeModel::StopCapture()
{
    // Running is cleared before the stop request, so a stop the unit refuses still leaves the view
    // stopped; the refusal is only reported.
    Running = false;
    if (context_.Link != nullptr && !context_.Link->StopGraphicTrace() &&
        context_.Operator != nullptr) {
        context_.Operator->ShowMessage(MessageKind::Information,
                                       "Fine funzione oscilloscopio... non eseguita!");
    }
}

void OscilloscopeModel::Zoom()
{
    const double minimum = TryStrToInt(Minimo).value_or(0);
    const double maximum = TryStrToInt(Massimo).value_or(static_cast<int>(kGlobalMaximum));
    AxisMinimum = minimum;
    // 20% headroom above the range: a minimum of 200 and a maximum of 700 give an axis from 200 to
    // 800. A missing minimum reads as 0 and a missing maximum as 1024.
    AxisMaximum = maximum + kZoomHeadroom * (maximum - minimum);
}

void OscilloscopeModel::Global()
{
    AxisMinimum = 0;
    AxisMaximum = kGlobalMaximum;
}

// A cup beyond the counted ones is drawn like any other but left out of the coverage, which
// covers cups 1 to 500 only; a cup that is no number, or 0, is cup 1.
void OscilloscopeModel::CountCup(std::string_view cupText)
{
    const int cup = std::max(TryStrToInt(cupText).value_or(1), 1);
    if (cup <= kCountedCups) {
        ++cupCounts_[static_cast<std::size_t>(cup - 1)];
    }
    const int cups = context_.Config != nullptr ? context_.Config->CupCount : 0;
    const auto counted = std::clamp(cups, 0, kCountedCups);
    // Coverage counts the cups from 1 to min(CupCount, 500) seen at least once, shown against
    // CupCount. With 600 cups and 320 of them seen, it reads " 320 /  600".
    const auto covered = std::count_if(cupCounts_.begin(), cupCounts_.begin() + counted,
                                       [](int count) { return count > 0; });
    copertura = RightAlignedNumber(covered, kCoverageWidth) + " / " +
                RightAlignedNumber(cups, kCoverageWidth);
}

void OscilloscopeModel::Present(const rcTracciaGrafica& trace)
{
    if (saveflag) {
        LogTrace(trace);
    }
    CountCup(trace.Cup);
    Tazza = trace.Cup;
    Minimo = trace.Minimum;
    Massimo = trace.Maximum;
    for (std::size_t sample = 0; sample < samples_.size(); ++sample) {
        // A sample that is no number is drawn as 0.
        samples_[sample] = TryStrToInt(trace.Samples[sample]).value_or(0);
    }
    Redraw();
}

// A log that cannot be written stops being kept, with one message, rather than one at every
// trace while the capture goes on.
void OscilloscopeModel::LogTrace(const rcTracciaGrafica& trace)
{
    std::vector<std::string> logged{trace.Cup, trace.Minimum, trace.Maximum};
    // One log entry is the cup, the minimum, the maximum and then the 100 samples.
    logged.insert(logged.end(), trace.Samples.begin(), trace.Samples.begin() + kTraceSamples);
    try {
        AppendOscilloscopeTrace(context_.TraceFolder, SelectedLine(), logged);
    } catch (const FileError&) {
        // With saveflag off, later traces skip LogTrace, so the message shows once.
        saveflag = false;
        if (context_.Operator != nullptr) {
            context_.Operator->ShowMessage(
                MessageKind::Error, "Impossibile scrivere ondal" + std::to_string(SelectedLine()) +
                                        ".osc: le tracce non vengono più salvate."_cp);
        }
    }
}

// The 100 samples are a circle: a shift moves them round, those pushed off one end coming
// back at the other. The window's two edges belong to both series.
void OscilloscopeModel::Redraw()
{
    // Both phase positions lie in 0 to 99, so the shift is between -99 and 99 and one wrap brings
    // every source into 1..100.
    const int shift = Phase.Position - phaseReference_;
    const int multiplier = context_.Config != nullptr ? context_.Config->WeightMultiplier : 0;
    for (int position = 1; position <= kTraceSamples; ++position) {
        // With shift 0, position p draws sample p-1 and position 1 draws sample 100. With shift 3,
        // position 1 draws sample 3 and position 99 wraps round to sample 1.
        int source = position + shift - 1;
        if (source > kTraceSamples) {
            source -= kTraceSamples;
        } else if (source <= 0) {
            source += kTraceSamples;
        }
        const int sample = samples_[static_cast<std::size_t>(source - 1)];
        // For a window from 30 to 60, position 45 is inside only, 10 is outside only, and 30 and
        // 60 are in both.
        const bool inside = windowStart_ <= position && position <= windowEnd_;
        const bool outside = position <= windowStart_ || position >= windowEnd_;
        const auto point = static_cast<std::size_t>(position);
        // Only the inside series is scaled by the multiplier; the outside one keeps the raw
        // samples.
        InsideWindow[point] = inside ? sample * (multiplier > 0 ? multiplier : 1) : 0;
        OutsideWindow[point] = outside ? sample : 0;
    }
    InsideWindow[0] = InsideWindow[1];
    OutsideWindow[0] = OutsideWindow[1];
}

}  // namespace ortavel
