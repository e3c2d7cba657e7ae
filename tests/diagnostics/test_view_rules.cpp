// The rules of the test views that need no running test: scaling, corrections, limits, the
// stored test's tares, the oscilloscope's chart and coverage.
#include <gtest/gtest.h>

#include "config/machine_config.h"
#include "diagnostics/line_calibration.h"
#include "diagnostics/oscilloscope.h"
#include "diagnostics/stored_net_test.h"
#include "diagnostics/weight_scaling.h"
#include "reports/report_printer.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

TEST(WeightScalingTest, ScalesOnlyNumbersAndOnlyWithAMultiplierOfTwoOrMore)
{
    // Each case scales the text by the multiplier and keeps its width with leading zeros, so 12
    // times 2 gives "0024" and 600 times 5 gives "3000". A multiplier of 0 or 1, an empty text and
    // a text that is no number all come back unchanged. A negative result puts its minus sign in
    // front of four digits, so "  -3" times 2 gives the five characters "-0006".
    struct Case {
        const char* text;
        int multiplier;
        const char* shown;
    } const cases[] = {
        {"  12", 2, "0024"}, {" 600", 5, "3000"}, {"  12", 1, "  12"},  {"  12", 0, "  12"},
        {"", 5, ""},         {"ab", 2, "ab"},     {"  -3", 2, "-0006"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaledWeight(c.text, c.multiplier), c.shown) << c.text << " x" << c.multiplier;
    }
    EXPECT_EQ(ScaledSignedWeight("+0003", 2), "+0006");
    EXPECT_EQ(ScaledSignedWeight("-0012", 1), "-0012");
}

TEST(LineCalibrationRulesTest, CorrectionsStopAtTheirBounds)
{
    // Each case presses its button twice, the second time on the first result. A "5gr" press moves
    // K by 50, so " 760" goes to " 710" and then " 660". Once a bound is met the second press
    // changes nothing, as when "1080" stops at "1130" and " 720" stops at " 700". An empty K
    // counts from 0, while "abc" drops to "   0" and stays there.
    struct Case {
        const char* k;
        const char* button;
        const char* once;
        const char* twice;
    } const cases[] = {
        {"1080", "+5gr", "1130", "1130"}, {"1090", "+1gr", "1110", "1110"},
        {" 720", "-1gr", " 700", " 700"}, {" 760", "-5gr", " 710", " 660"},
        {"", "+5gr", "  50", " 100"},     {"abc", "-5gr", "   0", "   0"},
    };
    for (const Case& c : cases) {
        const std::string once = CorrectedK(c.k, c.button);
        EXPECT_EQ(once, c.once) << c.k << " " << c.button;
        EXPECT_EQ(CorrectedK(once, c.button), c.twice) << c.k << " " << c.button;
    }
}

TEST(LineCalibrationRulesTest, RecordsGoToTheirLineAsNumbersAndTheKTextHasFourDigitsALine)
{
    MachineConfig config;
    config.LineK = {1000, 990, 1010, 1005};
    config.WeightMultiplier = 2;
    LineCalibrationModel model;
    model.Open(config, nullptr);
    EXPECT_EQ(model.PesoCamp, "400");

    // A record's first field is its line, counted from 1, so "3" fills the third entry. That entry
    // gets passes "  12", K " 987", and weight " 250" doubled into "0500". The other lines keep
    // empty fields and their K from the configuration, right-aligned in four.
    model.Present({"3", "12", "987", " 250"});
    model.Present({"7", "1", "1", "1"});  // no such line: nothing changes
    EXPECT_EQ(model.NPass, (LineFields{"", "", "  12", ""}));
    EXPECT_EQ(model.Peso, (LineFields{"", "", "0500", ""}));
    EXPECT_EQ(model.Kappa, (LineFields{"1000", " 990", " 987", "1005"}));
    config.LineK = {1000, 990, 987, 5};
    // The K text gives every line four digits with leading zeros, so 990 becomes "0990" and 5
    // becomes "0005".
    EXPECT_EQ(CalibrationData(config), "1000099009870005");

    model.Type("Kappa2", "87654");  // the unit takes four digits a line
    EXPECT_EQ(model.Kappa[1], "8765");
}

TEST(StoredNetRulesTest, ATareOfZeroKeepsTheTareShownAndWeightsAreScaled)
{
    StoredNetTestModel model;
    model.Clear();
    // Clear shows a tare of "0000" on every line. ShowLineTares then doubles each number and
    // right-aligns it in four, while "x" and the empty text are only padded.
    EXPECT_EQ(model.Tara, (LineFields{"0000", "0000", "0000", "0000"}));
    rcTestCelle tares;
    tares.Values = {" 12", "x", "", "  7"};
    model.ShowLineTares(tares, 2);
    EXPECT_EQ(model.Tara, (LineFields{"  24", "   x", "    ", "  14"}));

    model.Present(2, {"2", "  33", "  40", " 150", "   3"}, 2);
    model.Present(2, {"2", "  34", "   0", " 151", "   1"}, 2);
    EXPECT_EQ(model.Ntazza[1], "  34");
    EXPECT_EQ(model.Tara[1], "0080");
    EXPECT_EQ(model.Netto[1], "0302");
    EXPECT_EQ(model.Classe[1], "   1");
}

// A trace whose sample k (1-based) is worth k.
rcTracciaGrafica RisingTrace(const char* cup)
{
    rcTracciaGrafica trace{cup, "   1", " 100", {}, 101};
    for (std::size_t sample = 0; sample < trace.Samples.size(); ++sample) {
        trace.Samples[sample] = std::to_string(sample + 1);
    }
    return trace;
}

class OscilloscopeRulesTest : public ::testing::Test {
protected:
    OscilloscopeRulesTest()
    {
        config.WeighStart = {10, 20, 30, 40};
        config.WeighEnd = {30, 40, 50, 60};
        config.EncoderZero = 7;
        config.CupCount = 8;
        Open();
    }

    void Open() { model.Open({.Config = &config, .TraceFolder = folder.Path()}); }
    void Capture()
    {
        model.Press("Cattura");  // no unit: the window is taken, nothing starts
        // Running is set by hand because without a unit the press starts nothing. The traces
        // presented afterwards are then taken as in a capture.
        model.Running = true;
    }

    testing::TempFolder folder;
    MachineConfig config;
    OscilloscopeModel model;
};

TEST_F(OscilloscopeRulesTest, TheWindowIsGreenTheRestRedAndBothEdgesAreInBoth)
{
    // With a multiplier of 2 the axis runs to 2046. The window series holds each sample doubled,
    // while the series outside the window keeps it unchanged. Positions 10 and 30 belong to both
    // series.
    config.WeightMultiplier = 2;
    Open();
    EXPECT_EQ(model.Inizio[0], " 10");
    EXPECT_EQ(model.Fase, "  7");
    EXPECT_EQ(model.AxisMaximum, 2046);
    Capture();
    model.Present(RisingTrace("   4"));
    // Unshifted, position p shows the sample before it, and position 1 the last one.
    for (int position = 1; position <= 100; ++position) {
        const auto point = static_cast<std::size_t>(position);
        const int sample = position == 1 ? 100 : position - 1;
        const bool inside = position >= 10 && position <= 30;
        const bool outside = position <= 10 || position >= 30;
        EXPECT_EQ(model.InsideWindow[point], inside ? 2 * sample : 0) << position;
        EXPECT_EQ(model.OutsideWindow[point], outside ? sample : 0) << position;
    }
    EXPECT_EQ(model.InsideWindow[0], model.InsideWindow[1]);
    EXPECT_EQ(model.OutsideWindow[0], 100);
    EXPECT_EQ(model.Tazza, "   4");
    EXPECT_EQ(model.Massimo, " 100");
}

// The view opens at phase 7, so typing 12 shifts the samples 5 places: position 1 then shows
// sample 5 and position 100 shows sample 4. Typing 2, which is 5 before the opening phase, turns
// them round the other way to 95 and 94.
TEST_F(OscilloscopeRulesTest, MovingThePhaseShiftsTheSamplesRound)
{
    Capture();
    model.Present(RisingTrace("   1"));
    model.Type("Fase", "12");  // 5 past the phase the view opened with
    EXPECT_EQ(model.Fase, " 12");
    EXPECT_EQ(model.OutsideWindow[1], 5);
    EXPECT_EQ(model.OutsideWindow[100], 4);
    model.Type("Fase", "2");
    EXPECT_EQ(model.OutsideWindow[1], 95);
    EXPECT_EQ(model.OutsideWindow[100], 94);
}

TEST_F(OscilloscopeRulesTest, CoverageCountsCupsOneToFiveHundredAndFollowsTheLine)
{
    Capture();
    // Cups "   0" and "x" count as cup 1 along with "   1", which gives 3, and " 600" lies past
    // 500 and is not counted. Of the cups counted, only 1 and 3 are within the machine's 8, hence
    // "2 / 8".
    for (const char* cup : {"   0", "   1", "   3", "x", " 600", "   9"}) {
        model.Present(RisingTrace(cup));
    }
    EXPECT_EQ(model.CupCount(1), 3);            // 0 and a text that is no number are cup 1
    EXPECT_EQ(model.copertura, "   2 /    8");  // cup 9 lies beyond the machine's 8

    Open();  // closing and opening again keeps the counts
    EXPECT_EQ(model.CupCount(1), 3);
    model.Type("Linea", "2");
    model.Type("Linea", "1");
    EXPECT_EQ(model.CupCount(1), 0);
    EXPECT_EQ(model.CupCount(3), 0);
}

TEST_F(OscilloscopeRulesTest, ZoomFitsTheTraceAndGlobaleShowsTheWholeScale)
{
    Capture();
    model.Present(RisingTrace("   1"));
    // Zoom fits the axis to the trace's range of 1 to 100 and adds a fifth of its span, 0.2 times
    // 99, at the top. Globale shows 0 to 1024. When the minimum and maximum read "--", Zoom adds a
    // fifth of 1024 to that whole scale.
    model.Press("Zoom");
    EXPECT_EQ(model.AxisMinimum, 1);
    EXPECT_DOUBLE_EQ(model.AxisMaximum, 100 + 0.2 * 99);
    model.Press("Globale");
    EXPECT_EQ(model.AxisMinimum, 0);
    EXPECT_EQ(model.AxisMaximum, 1024);
    model.Minimo = "--";
    model.Massimo = "--";
    model.Press("Zoom");
    EXPECT_DOUBLE_EQ(model.AxisMaximum, 1024 + 0.2 * 1024);
}

TEST_F(OscilloscopeRulesTest, SavedTracesGoToTheFileOfTheLineShown)
{
    model.Type("Linea", "3");
    model.Type("saveflag", "1");
    Capture();
    rcTracciaGrafica trace = RisingTrace("  12");
    model.Present(trace);
    model.Present(trace);
    std::string samples = "1";
    for (int sample = 2; sample <= 100; ++sample) {
        samples += "," + std::to_string(sample);
    }
    const std::string entry = "T=  12\r\n" + samples + "\r\n";
    EXPECT_EQ(folder.Read("ondal3.osc"), entry + entry);
}

// Lays the page out on a measure of its own and keeps what it drew.
class RecordingPrinter : public ReportPrinter {
public:
    // The measure gives a page width of 2000 and zero size to every text, so what the layout draws
    // depends on the page alone. The title and the drawn document are kept for the test.
    PrintOutcome Print(std::string_view jobTitle, const ReportFont&, const ReportLayout& layout,
                       const ReportProgressShown&, PrintAttendance) override
    {
        struct PageOf2000 : TextMeasure {
            int PageWidth() const override { return 2000; }
            int TextWidth(int, std::string_view) const override { return 0; }
            int TextHeight(int, std::string_view) const override { return 0; }
        } measure;
        title = jobTitle;
        page = layout(measure);
        return {.Printed = true, .PdfFile = {}};
    }

    std::string title;
    ReportDocument page;
};

TEST_F(OscilloscopeRulesTest, StampaPrintsTheChartsTwoAxes)
{
    RecordingPrinter printer;
    model.Open({.Printer = &printer, .Config = &config, .TraceFolder = folder.Path()});
    model.Press("Stampa");
    EXPECT_EQ(printer.title, "stampa grafico da Lm3");
    // With no trace presented, the page holds only the two axes. One is horizontal from x 201 to
    // 400 at y 240, the other vertical at x 201 from y 241 to 440, and both are 3 wide.
    const std::vector<ReportOperation> axes{DrawLine{201, 240, 400, 240, 3},
                                            DrawLine{201, 241, 201, 440, 3}};
    EXPECT_EQ(printer.page.Operations, axes);
}

TEST(PositionLabelTest, LabelsAreRightAlignedInTwo)
{
    // Positions are right-aligned in two characters, and a three-digit one is kept whole.
    EXPECT_EQ(PositionLabel(5), " 5");
    EXPECT_EQ(PositionLabel(100), "100");
}

}  // namespace
}  // namespace ortavel
