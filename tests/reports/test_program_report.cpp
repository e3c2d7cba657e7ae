/*
 * Checks the program page's layout with the fixed-pitch measure, and the print command that lists
 * the stored programs and prints the chosen one through a recording printer. PrintedProgram fills
 * three grades, and the layout tests read positions and row texts back from the page's operations.
 * The parameterised fixture saves two programs into a real store in a temporary folder, runs once
 * with colour on and once with it off, and checks what the command shows, prints and leaves in the
 * editor. The last test covers the delivery-note entry point: its job title, its font and the
 * progress it hands on.
 */
#include "reports/program_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/program_store.h"
#include "programs/new_program_model.h"
#include "reports/report_fixture.h"
#include "reports/report_menus.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using report_tests::All;
using report_tests::Drawn;
using report_tests::ExpectPlaced;
using report_tests::FixedPitchMeasure;
using report_tests::FontSizes;
using report_tests::LineAt;
using report_tests::Placed;
using report_tests::Prints;
using report_tests::RecordingPrinter;
using report_tests::RuleHeights;
using testing::ScriptedUi;
using testing::TempFolder;

// Font size 10: body 14, company lines 21 (lines 28 and 42 high).
ProgramReportInput PrintedProgram()
{
    ProgramReportInput input;
    input.Company = {"AZIENDA AGRICOLA", "VIA DEI CAMPI 1", "CESENA", "TEL. 0547"};
    input.Now = {2024, 3, 5, 7, 8, 9};
    input.ProgramNumber = 7;
    input.Description = "PESCHE";
    input.PrintFont.Size = 10;
    // Only grades 0 to 2 are filled; the rest stay default-empty and must still print as rows.
    for (std::size_t grade = 0; grade < 3; ++grade) {
        input.Grades[grade] = {"CAL" + std::to_string(grade + 1),
                               "050",
                               "080",
                               {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}};
    }
    return input;
}

// The heads sit at 517 and 545; the first grade row comes two 28-high lines after the second head.
constexpr int kFirstRow = 601;
// 100 + 0.42 * 800 = 436. The exit columns are 42 apart, three characters at size 14.
constexpr int kExits = 436;  // 42% of the printable width

TEST(ProgramReportLayout, PlacesHeaderHeadsAndRules)
{
    const ReportDocument page = ProgramReportLayout(PrintedProgram(), FixedPitchMeasure());
    const std::vector<Placed> expected = {
        {"AZIENDA AGRICOLA", 110, 260},
        {"TEL. 0547", 110, 386},
        {" 05/03/2024  07:08:09 ", 900 - 22 * 14, 428},
        {"PROGRAMMA N. :  7 - PESCHE", 500 - 26 * 14 / 2, 461},
        {"Cal", 180, 517},
        {"Descr.", 220, 517},
        {"Pesi", 308, 517},
        {"Uscite", 556, 517},
        {"N.", 180, 545},
        {" 1 ", kExits, 545},
        {" 9 ", kExits + 8 * 42, 545},
        {" 10", kExits + 9 * 42, 545},
    };
    ExpectPlaced(page, expected);
    // The title is framed by rules at 456 and 489. The closing rule is 14 lines of 28 below the
    // first row, at 993.
    EXPECT_EQ(RuleHeights(page), (std::vector<int>{456, 489, kFirstRow + 14 * 28}));
    // Body, company, body, then back to the input's size 10.
    EXPECT_EQ(FontSizes(page), (std::vector<int>{14, 21, 14, 10}));
}

TEST(ProgramReportLayout, TwelveRowsEvenForEmptyGrades)
{
    const ReportDocument page = ProgramReportLayout(PrintedProgram(), FixedPitchMeasure());
    // Each exit prints as its text plus one space, and the limits are joined by "-".
    EXPECT_EQ(LineAt(page, kFirstRow),
              (std::vector<std::string>{" 1", "CAL1", "050-080", "01 ", "02 ", "03 ", "04 ", "05 ",
                                        "06 ", "07 ", "08 ", "09 ", "10 "}));
    EXPECT_EQ(Drawn(page, "CAL2").Y, kFirstRow + 28);
    // Every exit on the first row starts on the 42-wide grid from kExits.
    for (const DrawText& exit : All<DrawText>(page)) {
        if (exit.Y == kFirstRow && exit.X >= kExits) {
            EXPECT_EQ((exit.X - kExits) % 42, 0) << exit.Text;
        }
    }
    // Row labels are right-aligned to two characters at x 180. " 4" and " 9" belong to empty
    // grades. "10" to "12" cannot be taken for exits, because exits carry a trailing space.
    const std::vector<std::string> labels = {" 4", " 9", "10", "11", "12"};
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const DrawText label = Drawn(page, labels[index]);
        EXPECT_EQ(label.X, 180);
        EXPECT_EQ(LineAt(page, label.Y).front(), labels[index]);
    }
    EXPECT_EQ(Drawn(page, "12").Y, kFirstRow + 11 * 28);
    // A grade with empty lower and upper limits prints a lone "-".
    EXPECT_EQ(LineAt(page, kFirstRow + 11 * 28).at(1), "-") << "empty limits";
}

// The "&Programmi" > "&Stampa" command over a real program file and editor.
class PrintProgramReportTest : public ::testing::TestWithParam<bool> {
protected:
    PrintProgramReportTest()
    {
        // The parameter switches colour; the same flag is passed to SaveProgram, so store and
        // config agree.
        config.ColourEnabled = GetParam();
        config.PrintFont.Size = 10;
        GradingProgram program;
        program.Name = "PESCHE";
        // Every limit starts as "  0" before the first grade's are set.
        for (auto& limits : program.Limit) {
            limits.fill("  0");
        }
        // These print as "050-080" in the test below, with the spaces shown as zeros.
        program.Limit[0][0] = " 50";
        program.Limit[0][1] = " 80";
        program.Limit[1][0] = "150";  // class limits are never printed
        program.Grades[0][0].Name = "EXTRA";
        program.Grades[1][0].Name = "CLASSE1";
        // The printed row shows exits 01 to 10: the four exits of each entry in turn, up to ten.
        // So "77", "78" and the fourth set never appear.
        program.Grades[0][0].Exits = {"01", "02", "03", "04"};
        program.Grades[1][0].Exits = {"05", "06", "07", "08"};
        program.Grades[2][0].Exits = {"09", "10", "77", "78"};
        program.Grades[3][0].Exits = {"88", "89", "90", "91"};
        program.GraderSpeed = "100";
        program.FeedSpeed = "255";
        // Programs 3 and 7 share everything but the name, so the printed title tells which one was
        // chosen.
        store.SaveProgram(3, program, config.ColourEnabled);
        program.Name = "MELE";
        store.SaveProgram(7, program, config.ColourEnabled);
    }

    ProgramReportContext Context()
    {
        // The clock is fixed so that the date line on the page is known.
        return {ui,
                store,
                editor,
                company,
                config,
                printer,
                [] {
                    return LocalDateTime{2024, 3, 5, 7, 8, 9}; }};
    }

    TempFolder folder;
    ProgramStore store{folder / "programmi.lm3"};
    GradingProgram held;
    MachineConfig config;
    NewProgramModel editor{store, held, config};
    CompanyHeader company{"AZIENDA", "", "", ""};
    ScriptedUi ui;
    RecordingPrinter printer;
};

TEST_P(PrintProgramReportTest, PrintsTheChosenProgramAsTheEditorShowsIt)
{
    editor.ApplySettings(config);
    // List answer 1 picks the second stored program, number 7 "MELE".
    ui.ListAnswers.push_back(1);
    ProgramReportContext context = Context();
    PrintProgramReport(context);

    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"LIST  Stampa Programma "}));
    ASSERT_EQ(printer.Jobs, (std::vector<std::string>{"Stampa Prog. da LM3"}));
    // The job is printed in the configured print font.
    EXPECT_EQ(printer.Font, config.PrintFont);
    EXPECT_TRUE(Prints(printer.Page, "PROGRAMMA N. :  7 - MELE"));
    EXPECT_TRUE(Prints(printer.Page, "AZIENDA"));
    EXPECT_TRUE(Prints(printer.Page, " 05/03/2024  07:08:09 "));
    EXPECT_EQ(LineAt(printer.Page, kFirstRow),
              (std::vector<std::string>{" 1", "EXTRA", "050-080", "01 ", "02 ", "03 ", "04 ", "05 ",
                                        "06 ", "07 ", "08 ", "09 ", "10 "}));
    for (const std::string hidden : {"CLASSE1", "77 ", "78 ", "88 ", "150"}) {
        EXPECT_FALSE(Prints(printer.Page, hidden)) << hidden;
    }
    EXPECT_EQ(editor.Text(kProgramNameComponent), "MELE") << "the program stays in the editor";
}

TEST_P(PrintProgramReportTest, CancelledListPrintsNothing)
{
    editor.ApplySettings(config);
    // With no list answer queued, the list is cancelled and the printer is never called.
    ProgramReportContext context = Context();
    PrintProgramReport(context);
    EXPECT_TRUE(printer.Jobs.empty());
}

// Runs each fixture test with colour off and on.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutColour, PrintProgramReportTest, ::testing::Bool());

TEST(PrintDeliveryNote, PrintsTheNoteJobAndHandsOnItsProgress)
{
    RecordingPrinter printer;
    NoteReportInput input;
    input.PrintFont.Size = 9;
    std::vector<std::string> shown;
    const auto show = [&shown](std::string_view text) { shown.emplace_back(text); };

    // A default input still lays out a full page with its 20 progress steps.
    EXPECT_TRUE(PrintDeliveryNote(printer, input, show));
    EXPECT_EQ(printer.Jobs, (std::vector<std::string>{"stampa da Lm3"}));
    EXPECT_EQ(printer.Font.Size, 9);
    EXPECT_TRUE(Prints(printer.Page, "-> LAVORAZIONE <-"));
    ASSERT_EQ(shown.size(), 20U);
    EXPECT_EQ(shown.back(), "Stampa Bolla 100 %");

    // When the printer declines, PrintDeliveryNote returns false. No progress reaches the
    // callback, because the layout is never run.
    printer.Accepts = false;
    shown.clear();
    EXPECT_FALSE(PrintDeliveryNote(printer, input, show));
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace ortavel
