// Magnet regulation on a scripted control unit: the exact bytes of the live settings and of the
// magnet tests, the table the sliders edit, what "Salva" stores, and the printed page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/text.h"
#include "config/machine_config.h"
#include "reports/report_printer.h"
#include "service/magnet_regulation.h"
#include "service/magnet_regulation_operations.h"
#include "supervision/supervision_state.h"
#include "support/fake_serial_line.h"
#include "support/scripted_unit_test.h"

namespace ortavel::testing {
namespace {

using namespace ortavel::literals;

// "[" with the line twice, then the exit, opening and closing as characters.
std::string Live(int line, int exit, int opening, int closing)
{
    // Every expected write in these tests is built from this helper, so a change to the framing
    // must match what the scripted line records for each live setting.
    return LiveMagnetCommand(line, exit, {opening, closing}).insert(0, "[") + "\r";
}

// Each test gets its own link and config. Open's unitOn decides whether edits reach the line or
// only the table, as the unit-off test shows.
class MagnetRegulationModelTest : public ::testing::Test {
protected:
    void Open(bool unitOn = true)
    {
        // Only the config, the link and the unit state are set, so every other setup member keeps
        // its default.
        model.Open({.Config = &config, .Link = &link.Unit, .UnitOn = unitOn});
    }

    ScriptedLink link;
    MachineConfig config;
    MagnetRegulationModel model;
};

// These bytes come from LiveMagnetCommand alone: no "[" or "\r" is added, unlike Live.
TEST_F(MagnetRegulationModelTest, TheLiveCommandCarriesLineExitOpeningAndClosing)
{
    EXPECT_EQ(LiveMagnetCommand(1, 1, {10, 30}), std::string("11 *>"));
    EXPECT_EQ(LiveMagnetCommand(4, 24, {100, 20}), "447\x84\x34");
}

// Each case sets the configured opening and duration, the keep-distances box, the exit and which
// line's slider moves. It then checks the bytes written, where the slider ends, the edit showing
// twice that position, and the table cell.
TEST_F(MagnetRegulationModelTest, ASliderSendsItsOpeningAndClosingPoints)
{
    struct Case {
        const char* name;
        int opening;
        int duration;
        bool keepDistances;
        int exit;
        int line;
        int moved;
        std::string sent;
        int slider;  // where the slider ends
    } const cases[] = {
        // Opening 110 held back: the snap-back is a move of its own, sent before the first.
        {"held at 100", 30, 20, true, 3, 2, 40, Live(2, 3, 100, 20) + Live(2, 3, 100, 20), 35},
        {"wrapped to 10", 30, 20, false, 3, 2, 40, Live(2, 3, 10, 30), 40},
        {"closing wraps", 30, 20, false, 5, 4, 30, Live(4, 5, 90, 10), 30},
        // Exit 1 travels as the blank.
        {"exit 1", 1, 50, false, 1, 1, 10, "[11 5g\r", 10},
        {"held with odd opening", 31, 10, true, 2, 3, 49, Live(3, 2, 99, 9) + Live(3, 2, 99, 9),
         34},
        {"beyond the slider", 1, 50, false, 1, 1, 80, Live(1, 1, 99, 49), 49},
    };
    // A fresh link, config and model per case keep the written bytes and table values from
    // carrying over between cases.
    for (const Case& c : cases) {
        ScriptedLink unit;
        MachineConfig settings;
        settings.MagnetOpening = c.opening;
        settings.MagnetDuration = c.duration;
        MagnetRegulationModel view;
        view.Open({.Config = &settings, .Link = &unit.Unit, .UnitOn = true});
        // The box and the exit are typed before the slider, so both are already in force when the
        // move is sent.
        view.Type("CheckBox1", c.keepDistances ? "1" : "0");
        view.Type("ComboBox1", std::to_string(c.exit));
        view.Type("TrackBar" + std::to_string(c.line), std::to_string(c.moved));
        // Slider names count lines from 1, while TrackBar and Edit are indexed from 0.
        const auto line = static_cast<std::size_t>(c.line - 1);
        EXPECT_EQ(unit.Line->Written(), c.sent) << c.name;
        EXPECT_EQ(view.TrackBar[line].Position, c.slider) << c.name;
        // The edit shows the delay as twice the position: a slider at 35 shows "70".
        EXPECT_EQ(view.Edit[line], std::to_string(2 * c.slider)) << c.name;
        // MagnetTable is indexed [exit - 1][line - 1] and holds the slider position, not the
        // doubled value shown in the edit.
        EXPECT_EQ(settings.MagnetTable[static_cast<std::size_t>(c.exit - 1)][line], c.slider)
            << c.name;
    }
}

TEST_F(MagnetRegulationModelTest, ASliderLeftWhereItIsSendsNothing)
{
    // The table value is set before Open, so the slider already stands at 12 when the same
    // position is typed.
    config.MagnetTable[0][0] = 12;
    Open();
    model.Type("TrackBar1", "12");
    // A position that is not a number is ignored and writes nothing.
    model.Type("TrackBar1", "giallo");
    EXPECT_EQ(link.Line->Written(), "");
}

// The typed value is halved onto the slider and the edit is rewritten from it: 57 gives position
// 28, shown back as "56". "99" and non-numbers leave the slider at its table value of 5 and keep
// the text as typed.
TEST_F(MagnetRegulationModelTest, ATypedDelayMovesTheSliderOnlyBelow99)
{
    struct Case {
        const char* typed;
        int slider;
        const char* shown;
    } const cases[] = {
        {"57", 28, "56"}, {"98", 49, "98"},  {"0", 0, "0"},
        {"99", 5, "99"},  {"abc", 5, "abc"}, {"-4", 49, "98"},  // low 7 bits of -2, held to 49
    };
    for (const Case& c : cases) {
        MachineConfig settings;
        settings.MagnetTable[0][2] = 5;
        MagnetRegulationModel view;
        // No link is given; the test only looks at the slider and the edit.
        view.Open({.Config = &settings});
        view.Type("Edit3", c.typed);
        EXPECT_EQ(view.TrackBar[2].Position, c.slider) << c.typed;
        EXPECT_EQ(view.Edit[2], c.shown) << c.typed;
    }
}

TEST_F(MagnetRegulationModelTest, WithTheUnitOffTheSlidersEditTheTableSilently)
{
    Open(false);
    model.Type("Edit1", "57");
    model.Type("ComboBox1", "07");
    model.Type("TrackBar4", "9");
    EXPECT_EQ(link.Line->Written(), "");
    EXPECT_EQ(config.MagnetTable[0][0], 28);
    EXPECT_EQ(config.MagnetTable[6][3], 9);
}

TEST_F(MagnetRegulationModelTest, ChangingTheExitShowsItsValuesAndSendsThemForIt)
{
    config.MagnetTable[0] = {4, 4, 4, 4};
    config.MagnetTable[1] = {4, 6, 4, 0};
    Open();
    // Exit 1's value of 4 is shown doubled as "8".
    EXPECT_EQ(model.Edit[0], "8");
    model.Type("ComboBox1", "02");
    EXPECT_EQ(model.ComboBox1, "02");
    EXPECT_EQ(model.CurrentExit(), 2);
    EXPECT_EQ(link.Line->Written(), Live(2, 2, 13, 63) + Live(4, 2, 1, 51));
    // "25" is past the 24 exits, so exit 2 stays selected.
    model.Type("ComboBox1", "25");
    EXPECT_EQ(model.CurrentExit(), 2);
}

// Each test start writes a U command with the mode and the two-digit exit, and each stop writes
// U000. Starting "Scarica Tutto" first stops the exit test, and changing the exit while it runs
// stops it and restarts it for exit 12.
TEST_F(MagnetRegulationModelTest, TheTestsFireStopAndFollowTheExit)
{
    Open();
    model.Type("ComboBox1", "3");
    model.Press("Test uscita");
    EXPECT_EQ(model.Button3, "Test in corso");
    model.Press("Scarica Tutto");
    EXPECT_EQ(model.Button3, "Test uscita");
    EXPECT_EQ(model.Button5, "Tutto in corso");
    model.Type("ComboBox1", "12");
    model.Press("Stop Test");
    EXPECT_EQ(model.Button5, "Scarica Tutto");
    EXPECT_EQ(model.TestMode, 0);
    // A second "Stop Test" with TestMode already 0 still writes U000, as the last write shows.
    model.Press("Stop Test");
    EXPECT_EQ(link.Line->Written(), "U103\rU000\rU303\rU000\rU312\rU000\rU000\r");
    // The model has no "Chiudi" button, so Press reports that instead of acting.
    EXPECT_EQ(model.Press("Chiudi"), PressOutcome::NoSuchButton);
}

// Salva stops a running exit test but leaves "Scarica Tutto" running until Close stops it.
TEST_F(MagnetRegulationModelTest, SalvaStopsTheExitTestAndTheClosingStopsEveryTest)
{
    Open();
    model.Press("Test uscita");
    EXPECT_EQ(model.Press("Salva"), PressOutcome::Confirms);
    model.Close();
    EXPECT_EQ(link.Line->Written(), "U101\rU000\r");

    // The same link is reused, so Written() keeps the first session's bytes ahead of the second's.
    Open();
    model.Press("Scarica Tutto");
    EXPECT_EQ(model.Press("Salva"), PressOutcome::Confirms);
    EXPECT_EQ(model.Button5, "Tutto in corso");
    model.Close();
    EXPECT_EQ(model.Button5, "Scarica Tutto");
    EXPECT_EQ(link.Line->Written(), "U101\rU000\rU301\rU000\r");
}

// Lays the page out on a fixed measure and keeps it.
class RecordingPrinter : public ReportPrinter {
public:
    // The measure gives a page 1000 wide, text of zero width and a line height of twice the font
    // size. The page's offsets in the Stampa test follow from those numbers.
    PrintOutcome Print(std::string_view jobTitle, const ReportFont& font,
                       const ReportLayout& layout, const ReportProgressShown&,
                       PrintAttendance) override
    {
        struct Measure : TextMeasure {
            int PageWidth() const override { return 1000; }
            int TextWidth(int, std::string_view) const override { return 0; }
            // At the drawn size of 11 each line is 22 high. This is the pitch between the header
            // rules (265 + 22 = 287) and between rows (292, 314).
            int TextHeight(int size, std::string_view) const override { return 2 * size; }
        } measure;
        title = jobTitle;
        fontName = font.Name;
        fontSize = font.Size;
        page = layout(measure);
        // It always reports the page as printed and produces no PDF file.
        return {.Printed = true, .PdfFile = {}};
    }

    std::string title;
    std::string fontName;
    int fontSize = 0;
    ReportDocument page;
};

// The clock is fixed, so the header's date and time can be matched exactly.
TEST_F(MagnetRegulationModelTest, StampaPrintsEveryExitsDelays)
{
    RecordingPrinter printer;
    config.MagnetTable[0] = {0, 5, 49, 12};
    // No link is given here, so printing is checked without anything reaching the line.
    model.Open({.Config = &config, .Printer = &printer, .Clock = [] {
                    return LocalDateTime{2026, 3, 4, 5, 6, 7};
                }});
    model.Type("TrackBar1", "1");
    EXPECT_EQ(model.Press("Stampa"), PressOutcome::Done);

    EXPECT_EQ(printer.title, "Stampa Installazione da OV7");
    // The delays stand in columns: a fixed-pitch font, drawn 1.4 times its default size.
    EXPECT_EQ(printer.fontName, "Courier New");
    EXPECT_EQ(printer.fontSize, 8);
    const auto& operations = printer.page.Operations;
    // One font change, then a rule, the header and a rule, then one row for each of the 24 exits,
    // then the closing rule.
    ASSERT_EQ(operations.size(), 1u + 3u + 1u + 24u);
    // 8 × 1.4 = 11.2, drawn as 11.
    EXPECT_EQ(operations[0], ReportOperation(SetFontSize{11}));
    EXPECT_EQ(operations[1], ReportOperation(DrawRule{100, 800, 260}));
    EXPECT_EQ(operations[2],
              ReportOperation(DrawText{
                  100, 265, " ---- Stampa INSTALLAZIONE ---------- data= 04/03/2026 05:06:07 "}));
    EXPECT_EQ(operations[3], ReportOperation(DrawRule{100, 800, 287}));
    // Rows start 5 below the rule at 287, and each value is padded to its column before the ", "
    // separator.
    EXPECT_EQ(operations[4],
              ReportOperation(DrawText{100, 292, "Ritardo Magnete U01  2   , 10  , 98  , 24 "}));
    EXPECT_EQ(operations[5],
              ReportOperation(DrawText{100, 314, "Ritardo Magnete U02  0   , 0   , 0   , 0  "}));
    EXPECT_EQ(operations[27],
              ReportOperation(
                  DrawText{100, 292 + 23 * 22, "Ritardo Magnete U24  0   , 0   , 0   , 0  "}));
    // The closing rule sits one pitch below the last row: 292 + 24 × 22.
    EXPECT_EQ(operations[28], ReportOperation(DrawRule{100, 800, 292 + 24 * 22}));
}

class MagnetRegulationTest : public ScriptedUnitTest {
protected:
    MagnetRegulationTest()
    {
        // The Salva test's expected opening of 2·20 + 10 rests on this opening of 10, and its
        // closing of 70 adds the duration of 20.
        config.MagnetOpening = 10;
        config.MagnetDuration = 20;
    }

    UnitLinkHandle unitLink{&link.Unit};
    MagnetRegulation regulation{{.ui = link.Operator,
                                 .link = unitLink,
                                 .settings = settings,
                                 .state = state,
                                 .tests = state.Tests,
                                 .log = link.Log,
                                 .printer = printer}};
};

// No answer is scripted, so the warning is refused. Only the start is logged: nothing goes to the
// line and no ov7.ini is written.
TEST_F(MagnetRegulationTest, AnsweringNoLogsTheStartAndOpensNothing)
{
    regulation.REgolazionemagneti1Click();
    EXPECT_EQ(link.Operator.Shown.back(),
              "ASK Attenzione in questo quadro vengono modificate proprietà dei magneti!, premere "
              "Yes per modificarne le proprietà."_cp);
    EXPECT_EQ(link.Logged(), std::string(kLogStamp) + "inizio regolazione magneti\r\n");
    EXPECT_EQ(link.Line->Written(), "");
    EXPECT_FALSE(link.Folder.Exists("ov7.ini"));
}

TEST_F(MagnetRegulationTest, SalvaStoresTheTableAndRebuildsTheStringsWithTheActivation)
{
    config.MagnetActivation = kMagnetActivationFull;
    int seen = -1;
    link.Operator.Answers = {true};
    // The script runs while the modal window is up, so it sees the loop's mode as it is during the
    // regulation.
    link.Operator.ViewScripts.push_back([&](ModalView& view) {
        seen = state.Tests.TestScreen();
        auto& magnets = dynamic_cast<MagnetRegulationModel&>(view);
        magnets.Type("ComboBox1", "02");
        magnets.Type("TrackBar3", "20");
        magnets.Press("Test uscita");
        return magnets.Press("Salva") == PressOutcome::Confirms;
    });
    regulation.REgolazionemagneti1Click();

    // The loop is held on kOwnExchangeScreen while the window is open and goes back to 0 once it
    // closes.
    EXPECT_EQ(seen, kOwnExchangeScreen);
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    // Slider 3 at 20 on exit 2 sends opening 50 and closing 70, then Salva stops the exit test
    // started for exit 02.
    EXPECT_EQ(link.Line->Written(), Live(3, 2, 50, 70) + "U102\rU000\r");
    EXPECT_NE(link.Folder.Read("ov7.ini").find("patt2 L3=20"), std::string::npos);
    // Exit 2 of line 3: opening 2·20 + 10, then the full activation's 128.
    EXPECT_EQ(config.MagnetString[2].substr(0, 6), std::string("@3*\xa0R\xa0"));
}

// The window is closed without Salva, so the table is neither written to ov7.ini nor turned into
// magnet strings.
TEST_F(MagnetRegulationTest, AnyOtherCloseKeepsTheTableUnsavedAndStopsTheTest)
{
    link.Operator.Answers = {true};
    link.Operator.ViewScripts.push_back([](ModalView& view) {
        auto& magnets = dynamic_cast<MagnetRegulationModel&>(view);
        magnets.Type("Edit1", "30");
        magnets.Press("Scarica Tutto");
        return false;
    });
    // With the unit recorded off, the typed delay sends no live setting; only the test start and
    // stop reach the line.
    state.Unit.RecordNoReply();
    regulation.REgolazionemagneti1Click();

    // The typed "30" still reaches the in-memory table as position 15, even though it is never
    // saved.
    EXPECT_EQ(config.MagnetTable[0][0], 15);
    EXPECT_EQ(link.Line->Written(), "U301\rU000\r");
    EXPECT_FALSE(link.Folder.Exists("ov7.ini"));
    EXPECT_EQ(config.MagnetString[0], "");
}

}  // namespace
}  // namespace ortavel::testing
