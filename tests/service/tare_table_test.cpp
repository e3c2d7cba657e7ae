// The tare table and the calibre check on a scripted control unit: the exact lines and waits
// on the wire, what the grid and the fields show, and what the loop sees while they talk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "programs/new_program_model.h"
#include "service/service_checks.h"
#include "supervision/main_window_model.h"
#include "supervision/production_display.h"
#include "supervision/supervision_state.h"
#include "support/fake_serial_line.h"
#include "support/sample_program.h"

namespace ortavel::testing {
namespace {

using namespace ortavel::literals;

// The operator, who also notes the loop's mode whenever the transfer window comes and goes.
struct WatchingUi : ScriptedUi {
    // Only a reference is kept: the fixture declares state before ui, so it is built first and
    // outlives the operator.
    explicit WatchingUi(const SupervisionState& watched) : state(watched) {}
    void ShowTransfer(std::string_view text) override
    {
        ScriptedUi::ShowTransfer(text);
        // The loop's mode is noted after the base records the text, once for each time the
        // transfer window is shown or taken down.
        ScreensAtTransfer.push_back(state.Tests.TestScreen());
    }
    const SupervisionState& state;
    std::vector<int> ScreensAtTransfer;
};

// The tares of cups first..first + count - 1 as the unit sends them, 4 characters each: the
// cup's last two digits, the mark and the line.
std::string Tares(int first, int count, char mark = '-')
{
    std::string values;
    for (int cup = first; cup < first + count; ++cup) {
        for (int line = 1; line <= 4; ++line) {
            // Cup 1 gives "01-1" up to "01-4". Cup 500 gives "00-1", because only cup % 100 is
            // used.
            values += ZeroFilledNumber(cup % 100, 2) + mark + std::to_string(line);
        }
    }
    return values;
}

class ServiceChecksTest : public ::testing::Test {
protected:
    ServiceChecksTest()
    {
        // A recorded reply marks the unit as on; the refusal test records no reply to turn it off.
        state.Unit.RecordReply({});
        config.CupCount = 8;
        config.ExitCount = 24;
    }

    // The row of the grid for a cup, its four tares.
    std::vector<std::string> Row(int cup) const
    {
        // Column 0 of each row holds the cup number, so the tares are columns 1 to 4.
        const TareRow& row = checks.TareTable().StringGrid1.at(static_cast<std::size_t>(cup - 1));
        return {row[1], row[2], row[3], row[4]};
    }

    ScriptedLink link;
    UnitLinkHandle unitLink{&link.Unit};
    MachineConfig config;
    SupervisionState state;
    // ui is declared after state because it binds to state when it is built.
    WatchingUi ui{state};
    GradingProgram held;
    ProgramStore store{link.Folder.Path() / "programmi.lm3"};
    NewProgramModel editor{store, held, config};
    MainWindowModel mainWindow;
    ProductionTotals totals;
    ProductionDisplay production{ui, config, state, mainWindow, editor, store, totals};
    ServiceChecks checks{{ui, unitLink, config, state, state.Tests, store, production}};
};

const std::vector<std::string> kUnread{"----", "----", "----", "----"};
// These are the cells that a refresh leaves for cups its reply no longer covers.
const std::vector<std::string> kEmpty{"", "", "", ""};

TEST_F(ServiceChecksTest, TheTableIsAskedForInOneRequestWhoseWaitGrowsWithTheCups)
{
    link.Line->DefaultEcho = Echo::Nothing();
    link.Line->CarriageReturnEcho = Echo::Nothing();
    checks.tabellaTara1Click();

    // The single request names the first cup, 001, and the count, 008, each zero-filled to three
    // digits.
    EXPECT_EQ(link.Line->Written(), "R001008\r");
    // 8 cups wait 1200 counts for the reply, two of the link's 601 ms steps.
    EXPECT_EQ(link.Elapsed(), 2 * 601ms);
    EXPECT_NE(link.Logged().find("Il comando R non ha ricevuto una risposta corretta"),
              std::string::npos)
        << link.Logged();
    // Nothing to show, and the loop polls again.
    EXPECT_EQ(std::count(ui.Shown.begin(), ui.Shown.end(), "VIEW TABELLA TARA"), 0);
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    EXPECT_EQ(ui.Shown.back(), "TRANSFER END") << "the transfer window goes down";
}

TEST_F(ServiceChecksTest, AShortReplyLeavesTheCupsItMissesUnreadUntilRinfrescaEmptiesThem)
{
    link.Line->Answer("R001008\r", Tares(1, 4) + "\r");
    int screenWhileShown = -1;
    ui.ViewScripts.push_back([&](ModalView& view) {
        screenWhileShown = state.Tests.TestScreen();
        auto& table = dynamic_cast<LiveView&>(view);
        EXPECT_EQ(table.Fields().at(4).Component, "StringGrid1.5");
        // Grid row 5, the first cup the short reply missed, still shows "----" in every line.
        EXPECT_EQ(table.Fields().at(4).Text, "----|----|----|----");
        link.Line->Answer("R001008\r", Tares(1, 4, '+') + "\r");
        // The refresh reply again covers only cups 1 to 4, this time marked '+'.
        EXPECT_EQ(table.Press("Rinfresca"), PressOutcome::Done);
        return false;
    });
    checks.tabellaTara1Click();

    EXPECT_EQ(link.Line->Written(), "R001008\rR001008\r");
    // "Trasferimento in corso" is up exactly while the loop is held off, and only at the
    // opening: "Rinfresca" reads without it.
    EXPECT_EQ(ui.ScreensAtTransfer, (std::vector<int>{kOwnExchangeScreen, kOwnExchangeScreen}));
    EXPECT_EQ(ui.Shown.at(ui.Shown.size() - 3), "TRANSFER Trasferimento in corso");
    EXPECT_EQ(ui.Shown.at(ui.Shown.size() - 2), "TRANSFER END");
    EXPECT_EQ(ui.Shown.back(), "VIEW TABELLA TARA");
    // While the table is shown the loop is back on 0 and polling; it is held off only during the
    // transfers.
    EXPECT_EQ(screenWhileShown, 0);
    EXPECT_EQ(checks.TareTable().StringGrid1.size(), 8u);
    EXPECT_EQ(checks.TareTable().StringGrid1[7][0], "8");
    EXPECT_EQ(Row(1), (std::vector<std::string>{"01+1", "01+2", "01+3", "01+4"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"04+1", "04+2", "04+3", "04+4"}));
    for (int cup = 5; cup <= 8; ++cup) {
        EXPECT_EQ(Row(cup), kEmpty) << cup;
    }
}

TEST_F(ServiceChecksTest, AFailedRefreshKeepsTheGridAsItWas)
{
    link.Line->Answer("R001008\r", Tares(1, 8) + "\r");
    ui.ViewScripts.push_back([&](ModalView& view) {
        // With no carriage-return echo, the refresh gets no proper reply.
        link.Line->CarriageReturnEcho = Echo::Nothing();
        dynamic_cast<LiveView&>(view).Press("Rinfresca");
        return false;
    });
    checks.tabellaTara1Click();
    // Row 8 still holds the '-' tares from the opening read.
    EXPECT_EQ(Row(8), (std::vector<std::string>{"08-1", "08-2", "08-3", "08-4"}));
}

TEST(TareRequests, NoRequestAsksForMoreCupsThanItsWaitCanCount)
{
    // Each pair is a first cup and a count of at most 436: 999 cups split as 436 + 436 + 127, and
    // 0 cups make no request.
    const std::pair<int, std::vector<std::pair<int, int>>> cases[] = {
        {8, {{1, 8}}},
        {436, {{1, 436}}},
        {437, {{1, 436}, {437, 1}}},
        {999, {{1, 436}, {437, 436}, {873, 127}}},
        {0, {}},
    };
    for (const auto& [cups, requests] : cases) {
        EXPECT_EQ(TareRequests(cups), requests) << cups;
    }
}

// Above 436 cups the table comes in several requests; "Rinfresca" rewrites the first 255 rows.
TEST_F(ServiceChecksTest, ALargeMachineIsReadInPartsAndRefreshedInItsFirstRows)
{
    // 500 cups give two requests: (1, 436) and (437, 64).
    config.CupCount = 500;
    link.Line->Answer("R001436\r", Tares(1, 436) + "\r");
    link.Line->Answer("R437064\r", Tares(437, 64) + "\r");
    ui.ViewScripts.push_back([&](ModalView& view) {
        // Cup 500 shows "00" because the scripted tares keep only cup % 100.
        EXPECT_EQ(Row(500), (std::vector<std::string>{"00-1", "00-2", "00-3", "00-4"}));
        link.Line->Answer("R001436\r", Tares(1, 436, '+') + "\r");
        link.Line->Answer("R437064\r", Tares(437, 64, '+') + "\r");
        dynamic_cast<LiveView&>(view).Press("Rinfresca");
        return false;
    });
    checks.tabellaTara1Click();

    EXPECT_EQ(link.Line->Written(), "R001436\rR437064\rR001436\rR437064\r");
    // Both requests are sent again on refresh, yet row 256 keeps its '-' from the opening read
    // while row 255 takes the new '+'.
    EXPECT_EQ(Row(255)[0], "55+1");
    EXPECT_EQ(Row(256)[0], "56-1");
    EXPECT_EQ(Row(500)[3], "00-4");
}

TEST_F(ServiceChecksTest, BothChecksRefuseWhileTheUnitIsOff)
{
    state.Unit.RecordNoReply();
    checks.tabellaTara1Click();
    checks.Controllo1Click();
    // Each check shows the error once, and neither writes to the line.
    EXPECT_EQ(std::count(ui.Shown.begin(), ui.Shown.end(),
                         "ERROR La centralina è spenta, accenderla per favore!"_cp),
              2);
    EXPECT_EQ(link.Line->Written(), "");
}

TEST_F(ServiceChecksTest, IniziaSendsCalibreExitAndPiecesZeroFilled)
{
    const struct {
        const char* calibre;
        const char* exit;
        const char* pieces;
        const char* sent;
    } cases[] = {
        {nullptr, nullptr, nullptr, "I01010010\r"},
        {"12", "24", "3000", "I12243000\r"},
        // Each field holds to its up-down's range: 12 calibres, the machine's 24 exits.
        {"13", "30", "4000", "I12243000\r"},
        {"0", "0", "0", "I01010001\r"},
    };
    for (const auto& c : cases) {
        ScriptedLink unit;
        // The shared handle is pointed at a fresh link for each case, so each Written() holds only
        // that case's bytes.
        unitLink.PointAt(&unit.Unit);
        // The shown messages are cleared, so back() is this case's reply.
        ui.Shown.clear();
        ui.ViewScripts.push_back([&](ModalView& view) {
            auto& check = dynamic_cast<LiveView&>(view);
            if (c.calibre != nullptr) {
                check.Type("Num_Cal", c.calibre);
                check.Type("Num_Usc", c.exit);
                check.Type("Num_Pezzi", c.pieces);
            }
            EXPECT_EQ(check.Press("Inizia"), PressOutcome::Done);
            return false;
        });
        checks.Controllo1Click();
        EXPECT_EQ(unit.Line->Written(), c.sent);
        EXPECT_EQ(ui.Shown.back(), "INFO Messaggio inviato!");
    }
}

TEST_F(ServiceChecksTest, TheWorkProgramsExitsAreMarkedAndTheCalibreShowsItsWeights)
{
    GradingProgram program = NamedProgram("MELE");
    program.Grades[0][0].Exits = {"03", "00", "17", ""};
    program.Grades[0][11].Exits = {"16", "05", "00", "00"};
    program.Grades[1][0].Exits = {"07", "00", "00", "00"};  // a colour class: not marked
    program.Limit[0][0] = "100";
    program.Limit[0][1] = "150";
    program.Limit[0][11] = "400";
    program.Limit[0][12] = "500";
    // Program 4 is saved and followed as the work program, so the check window takes its exits and
    // weights from it.
    store.SaveProgram(4, program, false);
    state.Unit.FollowWorkProgram(4);
    production.ShowWorkProgram();

    std::vector<std::string> marks;
    std::vector<std::string> weights;
    ui.ViewScripts.push_back([&](ModalView& view) {
        auto& check = dynamic_cast<LiveView&>(view);
        for (const char* exit : {"1", "3", "5", "7", "16", "17", "24"}) {
            check.Type("Num_Usc", exit);
            // Field 4 holds the mark for each typed exit, in the order of the list above.
            marks.push_back(check.Fields().at(4).Text);
        }
        // Field 3 shows calibre 1's weight, then calibre 12's, matching PesoCal[0] and
        // PesoCal[11].
        weights.push_back(check.Fields().at(3).Text);
        check.Type("Num_Cal", "12");
        weights.push_back(check.Fields().at(3).Text);
        EXPECT_EQ(check.Fields().at(0).Text, "12");
        return false;
    });
    checks.Controllo1Click();

    EXPECT_EQ(marks, (std::vector<std::string>{"0", "1", "1", "0", "1", "0", "0"}));
    EXPECT_EQ(weights, (std::vector<std::string>{production.Work().PesoCal[0],
                                                 production.Work().PesoCal[11]}));
    EXPECT_NE(weights[0], "");
}

TEST(CalibreCheckModel, FieldsAreRightAlignedAsTheyAreTyped)
{
    CalibreCheckModel check;
    CalibreCheckSetup setup;
    setup.ExitCount = 8;
    check.Open(setup);
    // Calibre and exit are right-aligned in 2 characters and pieces in 4.
    EXPECT_EQ(check.Num_Cal, " 1");
    EXPECT_EQ(check.Num_Usc, " 1");
    EXPECT_EQ(check.Num_Pezzi, "  10");
    check.Type("Num_Usc", "12");
    // With 8 exits, "12" is held to 8.
    EXPECT_EQ(check.Num_Usc, " 8");
    check.Type("Num_Pezzi", "abc");
    // Non-numeric pieces keep the previous 10.
    EXPECT_EQ(check.Num_Pezzi, "  10");
    // There is no "Peso" field, so Type returns false.
    EXPECT_FALSE(check.Type("Peso", "1"));
    EXPECT_EQ(check.Press("Fine"), PressOutcome::NoSuchButton);
}

}  // namespace
}  // namespace ortavel::testing
