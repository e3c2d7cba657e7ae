/*
 * Tests how the production display fills the accounting and work frame models from saved programs,
 * the running totals and the machine configuration. The fixture builds the display lazily, so a
 * test sets the configuration first, and can reset it to build again with a new one. The display,
 * editor and totals all share the fixture's store, state and totals, so changes the display makes
 * to the totals show in the fixture. Tests cover weight units and shares, piece shares, class tabs
 * with and without colour, weight ranges, the program name panel, frame switching, the speed bar
 * and clearing.
 */
#include "supervision/production_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "programs/new_program_model.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::ScriptedUi;
using testing::TempFolder;

// Every class has its own names, limits and exits, so a value taken from the wrong class
// shows. The base class's limits are 150, 200, 250, ...; class k's start at 150 + 10 k.
GradingProgram SampleProgram(std::string name)
{
    GradingProgram program;
    program.Name = std::move(name);
    program.ClassName = {"BASE", "ROSSE", "GIALLE", "VERDI"};
    for (std::size_t variant = 0; variant < kClassVariants; ++variant) {
        for (std::size_t limit = 0; limit < kLimitCount; ++limit) {
            // Limits rise by 50 per step and by 10 per class: class 2, limit 0 is 170,
            // right-aligned to 3.
            program.Limit[variant][limit] =
                RightAlignedNumber(static_cast<long long>(150 + 50 * limit + 10 * variant), 3);
        }
        for (std::size_t row = 0; row < kCalibreCount; ++row) {
            Calibre& calibre = program.Grades[variant][row];
            calibre.Name = "K" + std::to_string(variant) + "C" + std::to_string(row + 1);
            // Exits are 4k+1 and 4k+3 for class k, zero-filled to 2, with "00" between: class 2
            // gives "09" and "11".
            calibre.Exits = {ZeroFilledNumber(static_cast<long long>(variant * 4 + 1), 2), "00",
                             ZeroFilledNumber(static_cast<long long>(variant * 4 + 3), 2), "00"};
        }
    }
    for (std::size_t row = 0; row < kCalibreCount; ++row) {
        program.PackWeight[row] = "000000";
        program.PackCount[row] = "000000";
        program.PackType[row] = "Peso";
    }
    program.GraderSpeed = "80";
    program.FeedSpeed = "200";
    return program;
}

class ProductionDisplayTest : public ::testing::Test {
protected:
    void Save(int number, const std::string& name)
    {
        GradingProgram program = SampleProgram(name);
        // Saved with the current colour setting, so a test enables colour before it saves.
        store.SaveProgram(number, program, config.ColourEnabled);
    }

    // Built on first use, so that a test sets the configuration first.
    ProductionDisplay& Display()
    {
        // Built once per reset; a test that changes the configuration calls display.reset() so the
        // new display reads it.
        if (!display) {
            editor = std::make_unique<NewProgramModel>(store, held, config);
            display = std::make_unique<ProductionDisplay>(ui, config, state, mainWindow, *editor,
                                                          store, totals);
            // The display starts cleared, as the headings and visibility tests expect.
            display->ClearProduction();
        }
        return *display;
    }

    const AccountingFrameModel& Accounting() { return Display().Accounting(); }
    const WorkFrameModel& Work() { return Display().Work(); }

    TempFolder folder;
    ScriptedUi ui;
    MachineConfig config;
    SupervisionState state;
    MainWindowModel mainWindow;
    GradingProgram held;
    // Declared after folder, so the program file's folder exists when the store is built.
    ProgramStore store{folder / "programmi.lm3"};
    ProductionTotals totals;
    std::unique_ptr<NewProgramModel> editor;
    std::unique_ptr<ProductionDisplay> display;
};

// ---- Accounting totals ----------------------------------------------------------------------

struct WeightCase {
    // 1 writes totals in grams with a point in shares; 0 writes kilograms with one decimal and
    // commas.
    int grams;  // TotalsInGrams
    int multiplier;
    int weight;
    int overall;
    std::string total;
    std::string share;
};

TEST_F(ProductionDisplayTest, CalibreWeightIsWrittenInTheTotalsUnit)
{
    // Share is weight over overall weight: 12340 of 100000 is 12.34, and with no overall weight it
    // is empty. With multiplier 5, 2468 becomes 12340 grams while the share 2468/20000 stays
    // 12.34. 50 g of 200000 shows as 0,1 kg and 0,03.
    const WeightCase cases[] = {
        {1, 0, 12340, 100000, "   12340", "12.34"},
        {0, 0, 12340, 100000, "  12,3", "12,34"},
        {1, 0, 12340, 0, "   12340", ""},
        {0, 0, 12340, 0, "  12,3", ""},
        // The unit counts in fives of grams: the weight is shown in grams, the share is the
        // same as without the multiplier.
        {1, 5, 2468, 20000, "   12340", "12.34"},
        {0, 5, 2468, 20000, "  12,3", "12,34"},
        {1, 0, 100000, 100000, "  100000", "100.00"},
        {0, 0, 50, 200000, "   0,1", "0,03"},
    };
    for (const WeightCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.grams) + " " + std::to_string(test.weight));
        config.TotalsInGrams = test.grams;
        config.WeightMultiplier = test.multiplier;
        // The display and totals are rebuilt for each case, so no value from an earlier case
        // remains.
        display.reset();
        totals = ProductionTotals{};
        totals.CalibreWeights[0][3] = test.weight;
        totals.TotalWeight = test.weight;
        totals.OverallWeight = test.overall;
        Display().ShowProduction();
        EXPECT_EQ(Accounting().TotC[3], test.total);
        EXPECT_EQ(Accounting().TotP[3], test.share);
        // TotalWeight is set to the calibre's weight, so the worked row reads the same as that
        // calibre.
        EXPECT_EQ(Accounting().Lavorato, test.total);
        EXPECT_EQ(Accounting().LavoratoP, test.share);
    }
}

TEST_F(ProductionDisplayTest, WasteAndOverallRowsAndEmptySharesWithoutWeight)
{
    config.TotalsInGrams = 1;
    Display().ShowProduction();
    // Totals are 8 wide; every share is empty while no overall weight exists.
    EXPECT_EQ(Accounting().TotC[0], "       0");
    EXPECT_EQ(Accounting().Pesato, "       0");
    EXPECT_EQ(Accounting().NonPesato, "       0");
    EXPECT_EQ(Accounting().Totale, "       0");
    for (const std::string* share :
         {&Accounting().TotP[0], &Accounting().TotP[11], &Accounting().LavoratoP,
          &Accounting().PesatoP, &Accounting().NonPesatoP}) {
        EXPECT_EQ(*share, "");
    }

    totals.TotalWeight = 750;
    totals.OverallWeight = 1000;
    totals.BenchWaste = 250;
    Display().ShowProduction();
    // With 750 weighed, 250 bench waste and 1000 overall, these are the shares and total that must
    // appear.
    EXPECT_EQ(Accounting().PesatoP, "25.00");
    EXPECT_EQ(Accounting().NonPesatoP, "0.00");
    EXPECT_EQ(Accounting().Totale, "    1000");
}

// ---- Work totals ----------------------------------------------------------------------------

TEST_F(ProductionDisplayTest, ExitPiecesAndTheirShareOfAllPieces)
{
    Display().ShowProduction();
    for (int exit = 0; exit < kDisplayedExits; ++exit) {
        // Exit shares read "0,00" with no pieces, where the accounting shares above stay empty.
        EXPECT_EQ(Work().TotP[static_cast<std::size_t>(exit)], "0,00");
    }
    EXPECT_EQ(Work().Totale, "        0");

    totals.ExitPieces[0][0] = 25;
    totals.ExitPieces[0][29] = 175;
    totals.TotalPieces = 200;
    Display().ShowProduction();
    EXPECT_EQ(Work().TotN[0], "      25");
    // 25 of 200 pieces is 12,50; 175 is 87,50.
    EXPECT_EQ(Work().TotP[0], "12,50");
    EXPECT_EQ(Work().TotN[29], "     175");
    EXPECT_EQ(Work().TotP[29], "87,50");
    EXPECT_EQ(Work().TotP[1], "0,00");
    EXPECT_EQ(Work().Totale, "      200");
}

// ---- Classes and tabs -----------------------------------------------------------------------

TEST_F(ProductionDisplayTest, WithoutColourTheTabsAreHiddenAndTheBaseClassIsShown)
{
    Save(4, "MELE");
    state.Unit.FollowWorkProgram(4);
    totals.ExitPieces[0][0] = 10;
    totals.ExitPieces[2][0] = 30;
    totals.TotalPieces = 40;
    Display().SelectWorkTab(2);
    // Without colour the tabs stay hidden and the selected tab 2 is ignored: the base class's name
    // and its 10 pieces show, not class 2's 30.
    EXPECT_FALSE(Work().TabControl1.Visible);
    EXPECT_EQ(Work().NomeCal[0], "K0C1");
    EXPECT_EQ(Work().TotN[0], "      10");
}

TEST_F(ProductionDisplayTest, WithColourTheSelectedTabChoosesTheClass)
{
    config.ColourEnabled = true;
    Save(4, "MELE");
    state.Unit.FollowWorkProgram(4);
    state.Unit.FollowAccountingProgram(4);
    totals.ExitPieces[2][0] = 30;
    totals.TotalPieces = 40;
    totals.CalibreWeights[3][1] = 500;
    totals.OverallWeight = 1000;
    config.TotalsInGrams = 1;
    Display().SelectWorkTab(2);
    Display().SelectAccountingTab(3);
    EXPECT_TRUE(Work().TabControl1.Visible);
    EXPECT_EQ(Work().TabControl1.Names,
              (std::array<std::string, 4>{"BASE", "ROSSE", "GIALLE", "VERDI"}));
    // With colour, work tab 2 shows class 2: its names, exits "09 11" and 30 of 40 pieces, 75,00.
    EXPECT_EQ(Work().NomeCal[0], "K2C1");
    EXPECT_EQ(Work().Uscite[0], "09 11");
    EXPECT_EQ(Work().TotN[0], "      30");
    EXPECT_EQ(Work().TotP[0], "75,00");
    // Accounting tab 3 shows class 3: 500 of 1000 grams is 50.00, with a point because totals are
    // in grams.
    EXPECT_EQ(Accounting().NomeCal[1], "K3C2");
    EXPECT_EQ(Accounting().TotC[1], "     500");
    EXPECT_EQ(Accounting().TotP[1], "50.00");
}

// ---- Filling from a program -----------------------------------------------------------------

struct RangeCase {
    int multiplier;
    std::string first;
    std::string last;
};

TEST_F(ProductionDisplayTest, WeightRangesFollowTheMultiplier)
{
    // Row 0 spans limits 150 and 200; row 11 spans 700 and 750. Multiplier 1 pads to 4 digits, and
    // 5 scales them: 150×5 is 0750, 750×5 is 3750.
    const RangeCase cases[] = {
        {0, "150-200", "700-750"},
        {1, "0150-0200", "0700-0750"},
        {5, "0750-1000", "3500-3750"},
    };
    Save(4, "MELE");
    state.Unit.FollowWorkProgram(4);
    state.Unit.FollowAccountingProgram(4);
    for (const RangeCase& test : cases) {
        SCOPED_TRACE(test.multiplier);
        config.WeightMultiplier = test.multiplier;
        display.reset();
        Display().ShowWorkProgram();
        Display().ShowAccountingProgram();
        EXPECT_EQ(Work().PesoCal[0], test.first);
        EXPECT_EQ(Work().PesoCal[11], test.last);
        EXPECT_EQ(Accounting().PesoCal[0], test.first);
    }
}

TEST_F(ProductionDisplayTest, WorkProgramFillsNamesExitsAndLoadsTheEditor)
{
    Save(4, "MELE");
    state.Unit.FollowWorkProgram(4);
    Display().ShowWorkProgram();
    EXPECT_EQ(Work().NomeCal[11], "K0C12");
    EXPECT_EQ(Work().Uscite[0], "01 03");
    // Showing the work program also loads its name into the editor; the accounting frame stays
    // empty, since no accounting program is followed.
    EXPECT_EQ(editor->Text(kProgramNameComponent), "MELE");
    EXPECT_EQ(Accounting().NomeCal[0], "");
}

TEST_F(ProductionDisplayTest, WithoutProgramTheFramesShowZerosAndTheTotalsAreCleared)
{
    Save(4, "MELE");
    state.Unit.FollowWorkProgram(4);
    state.Unit.FollowAccountingProgram(4);
    Display().ShowWorkProgram();
    Display().ShowAccountingProgram();
    totals.ExitPieces[1][29] = 7;
    totals.TotalPieces = 7;
    totals.TotalWeight = 900;
    totals.OverallWeight = 900;

    // Program 0 means none: the frames show empty names and "0" totals, and the shared totals are
    // cleared in place.
    state.Unit.FollowWorkProgram(0);
    state.Unit.FollowAccountingProgram(0);
    Display().ShowWorkProgram();
    Display().ShowAccountingProgram();
    EXPECT_EQ(Work().NomeCal[0], "");
    EXPECT_EQ(Work().PesoCal[0], "");
    EXPECT_EQ(Work().Uscite[0], "");
    EXPECT_EQ(Work().TotN[29], "0");
    EXPECT_EQ(Work().TotP[29], "0");
    EXPECT_EQ(Work().Totale, "0");
    EXPECT_EQ(totals.ExitPieces[1][29], 0);
    EXPECT_EQ(totals.TotalPieces, 0);
    EXPECT_EQ(totals.OverallWeight, 0);
    EXPECT_EQ(Accounting().NomeCal[0], "");
    EXPECT_EQ(Accounting().TotC[0], "0");
    EXPECT_EQ(Accounting().NonPesatoP, "0");
    EXPECT_EQ(Accounting().Totale, "0");
}

// ---- Status panel 0 and the frame switch ----------------------------------------------------

struct NameCase {
    int number;
    std::string panel;
};

TEST_F(ProductionDisplayTest, ProgramNameOnPanelZero)
{
    Save(3, "MELE GOLDEN DELICIOUS");
    Save(12, "PERE");
    Save(7, "");
    // The number is right-aligned to 2 and the name cut to 15 characters; an empty name or an
    // unsaved number shows asterisks.
    const NameCase cases[] = {
        {3, " 3 - MELE GOLDEN DEL"},
        {12, "12 - PERE"},
        {7, " 7 - ***************"},
        {45, "45 - ***************"},
    };
    for (const NameCase& test : cases) {
        Display().ShowProgramName(test.number);
        EXPECT_EQ(ui.Panels[0], test.panel);
    }
}

TEST_F(ProductionDisplayTest, HeadingsSwitchFramesAndShowTheirProgram)
{
    Save(2, "LIMONI");
    Save(5, "KIWI");
    state.Unit.FollowAccountingProgram(2);
    state.Unit.FollowWorkProgram(5);
    Display().ShowWorkFrame();
    // The work frame is 2 and the accounting frame 1; each shows its own program on panel 0.
    EXPECT_EQ(mainWindow.VisibleFrame, 2);
    EXPECT_EQ(ui.Panels[0], " 5 - KIWI");
    Display().ShowAccountingFrame();
    EXPECT_EQ(mainWindow.VisibleFrame, 1);
    EXPECT_EQ(ui.Panels[0], " 2 - LIMONI");
}

// ---- Speed bar ------------------------------------------------------------------------------

TEST_F(ProductionDisplayTest, SpeedBarBeforeAnyProgramSendsNothing)
{
    Display().SpeedBarMoved(128);
    // With no feed field kept, moving the bar queues no speed command, yet both bars and labels
    // follow: 128 of 255 is 50,2%.
    EXPECT_EQ(state.Unit.SpeedsCountdown(), 0);
    EXPECT_EQ(Accounting().ScrollBar2, 128);
    EXPECT_EQ(Work().ScrollBar2, 128);
    EXPECT_EQ(Accounting().SpeedAlim, "50,2%");
    EXPECT_EQ(Work().SpeedAlim, "50,2%");
}

TEST_F(ProductionDisplayTest, SpeedBarAfterAProgramQueuesTheSpeedCommand)
{
    state.Unit.KeepFeedField("123");
    Display().SpeedBarMoved(255);
    // The command is the feed field, the bar position as 3 digits, then "000"; the countdown
    // starts at 3.
    EXPECT_EQ(state.Unit.SpeedCommand(), "123255000");
    EXPECT_EQ(state.Unit.SpeedsCountdown(), 3);
    EXPECT_EQ(Work().SpeedAlim, "100,0%");

    // The program putting the bar where it already is changes nothing.
    state.Unit.SpeedCommandSent();
    Display().MoveSpeedBar(255);
    EXPECT_EQ(state.Unit.SpeedsCountdown(), 0);
    Display().MoveSpeedBar(7);
    // A new position queues again: 7 becomes "007", and 7 of 255 shows 2,7%.
    EXPECT_EQ(state.Unit.SpeedCommand(), "123007000");
    EXPECT_EQ(state.Unit.SpeedsCountdown(), 3);
    EXPECT_EQ(Accounting().SpeedAlim, "2,7%");
}

// ---- Start-up -------------------------------------------------------------------------------

TEST_F(ProductionDisplayTest, ClearingSetsHeadingsAndVisibilityAndKeepsIndicators)
{
    config.TotalsInGrams = 0;
    config.HourlyProductionShown = false;
    config.SpeedControlsShown = true;
    // Set before clearing, so the test shows that clearing keeps the note number while it empties
    // the production line and totals.
    Display().ShowNoteNumber("   3");
    Display().ShowHourlyProduction("Produzione oraria =   12 ql/h");
    totals.TotalPieces = 5;
    Display().ShowProduction();
    Display().ClearProduction();
    EXPECT_EQ(Accounting().Label3, "Kg / Calibro");
    EXPECT_EQ(Accounting().pcont, "Contabilità"_cp);
    EXPECT_EQ(Work().plav, "Lavorazione");
    EXPECT_FALSE(Work().ProductionVisible);
    EXPECT_TRUE(Accounting().SpeedControlsVisible);
    EXPECT_EQ(Accounting().Production, "");
    EXPECT_EQ(Work().Totale, "");
    EXPECT_EQ(Work().BollaNum, "   3");

    config.TotalsInGrams = 1;
    Display().ClearProduction();
    // The heading follows the unit again at each clear.
    EXPECT_EQ(Accounting().Label3, "Gr / Calibro");
}

}  // namespace
}  // namespace ortavel
