// The workstation in headless mode following the simulated unit over a pseudo-terminal: what
// goes out on the wire and what the status panels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "archive/program_store.h"
#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "support/sample_program.h"

namespace ortavel {
namespace {

using testing::kPatience;
using testing::TempFolder;

class SupervisionScenario : public testing::HeadlessFixture {
protected:
    void StartUnit(int boardType, int preloadedProgram = 0)
    {
        sim::SimulatorOptions options;
        options.FirmwareVersion = "OV7 4.21";
        options.BoardType = boardType;
        options.PreloadedProgram = preloadedProgram;
        options.StandbyBeforeGrading = std::chrono::milliseconds(200);
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        WriteSettings(folder, unit->SlavePath(),
                      "[ov7]\r\ncom=1\r\n[encoder]\r\ndelay tara=  7\r\n");
    }

    std::vector<std::string> Received() { return unit->Model()->ReceivedLines(); }

    // The lines received, each cut to its first characters, so that long arguments do not
    // clutter the comparison.
    std::vector<std::string> ReceivedHeads(std::size_t length = 3)
    {
        std::vector<std::string> heads;
        for (const std::string& line : Received()) {
            heads.push_back(line.substr(0, std::min(length, line.size())));
        }
        return heads;
    }

    int CountReceived(std::string_view prefix)
    {
        const auto lines = Received();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [prefix](const auto& l) { return l.starts_with(prefix); }));
    }

    void Exit(testing::ChildProcess& program)
    {
        program.WriteLine("exit");
        ASSERT_EQ(program.WaitForExit(kPatience), 0) << program.Output();
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(SupervisionScenario, AUnitSwitchedOffLeavesPanelThreeOffAndItsMenusClosed)
{
    StartUnit(4);
    unit->Model()->SetFaults({.Silent = true});
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience));
    // The first poll goes unanswered; the reset entry of the unit's menu is not reachable. A
    // silent unit shows nothing of the polls it ignores, so the wait is a stretch long enough
    // for the first poll's whole time.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    program->WriteLine("menu Servizio/Assistenza Peso/Reset Centralina\nyes");
    Exit(*program);
    EXPECT_EQ(program->Output(), "PANEL 3 off\nINFO Bolla temporanea non presente!\n");
}

// Grading, the unit goes dead and comes back switched on anew: the panel follows both ways and
// the board is initialised again.
TEST_F(SupervisionScenario, AUnitSwitchedOffAndOnWhileGradingIsFollowedBothWays)
{
    StartUnit(4, 1);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    const std::size_t grading = program->Output().size();
    unit->Model()->SetFaults({.Silent = true});
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience, grading)) << program->Output();
    const std::size_t off = program->Output().size();
    {
        auto model = unit->Model();
        model->SetFaults({});
        model->SwitchOn(sim::SimulatorClock::now());
    }
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience, off)) << program->Output();
    Exit(*program);
}

struct Identification {
    int boardType;
    std::vector<std::string> lines;  // the first characters of each line, in order
};

class IdentificationScenario : public SupervisionScenario,
                               public ::testing::WithParamInterface<Identification> {};

TEST_P(IdentificationScenario, IdentifiesTheBoardAndInitialisesIt)
{
    StartUnit(GetParam().boardType);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    Exit(*program);
    const auto heads = ReceivedHeads();
    ASSERT_GE(heads.size(), GetParam().lines.size());
    EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + GetParam().lines.size()),
              GetParam().lines);
    EXPECT_TRUE(program->Output().starts_with("PANEL 3 off\n")) << program->Output();
    EXPECT_NE(program->Output().find("PANEL 3 (0) On \n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, IdentificationScenario,
    ::testing::Values(
        // Board 0: no tare delay, no rotation check, no magnet type; then the block.
        Identification{0,
                       {"A\r", ">0\r", ">1\r", "C20", "[@1", "[@2", "[@3", "[@4", "-0\r", "A\r"}},
        // Board 3: the tare delay, the rotation check, and the magnet type in the block.
        Identification{3,
                       {"A\r", ">0\r", ">1\r", "-30", "-2\r", "-30", "-40", "C20", "[@1", "[@2",
                        "[@3", "[@4", "-0\r", "A\r"}},
        // Board 4: as board 3, and from then on the extended status request.
        Identification{4,
                       {"A\r", ">0\r", ">1\r", "-30", "-2\r", "-30", "-40", "C20", "[@1", "[@2",
                        "[@3", "[@4", "-0\r", "A1\r"}}));

TEST_F(SupervisionScenario, TheInitialisationBlockStopsOnceTheUnitLeavesStateZero)
{
    StartUnit(4);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    const int blocks = CountReceived("C");
    const int polls = CountReceived("A1");
    ASSERT_TRUE(testing::RunUntil([&] { return CountReceived("A1") >= polls + 3; }, kPatience,
                                  "three more polls"));
    EXPECT_GT(CountReceived("A1"), polls);
    EXPECT_EQ(CountReceived("C"), blocks);
    Exit(*program);
}

TEST_F(SupervisionScenario, AResetFromTheMenuSendsTheBlockWithTheResetCodeAtTheNextPoll)
{
    StartUnit(4);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    unit->Model()->ClearReceivedLines();
    program->WriteLine("menu Servizio/Assistenza Peso/Reset Centralina\nyes");
    ASSERT_TRUE(program->WaitForOutput(
        "ASK Verificare che la macchina sia vuota, premere Yes per eseguire il Reset. -> SI\n",
        kPatience));
    EXPECT_TRUE(testing::RunUntil([this] { return CountReceived("ZQRM47#\r") > 0; }, kPatience,
                                  "the reset code"));
    Exit(*program);
    const auto heads = ReceivedHeads();
    const auto reset = std::find(heads.begin(), heads.end(), "ZQR");
    ASSERT_NE(reset, heads.end());
    // The unit counts as off after the reset, so it is identified anew before the block.
    EXPECT_EQ(std::vector<std::string>(heads.begin(), reset + 1),
              (std::vector<std::string>{"A1\r", ">0\r", ">1\r", "-30", "-2\r", "-30", "-40", "C20",
                                        "[@1", "[@2", "[@3", "[@4", "-0\r", "ZQR"}));
    EXPECT_NE(folder.Read("lm3.log").find("Reset da operatore\r\n"), std::string::npos);
}

TEST_F(SupervisionScenario, AWorkProgramTheUnitReportsIsFollowedOnce)
{
    StartUnit(4, 5);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    // The program followed, then a few polls more in which it must not be asked for again.
    ASSERT_TRUE(testing::RunUntil([this] { return CountReceived("B") > 0; }, kPatience,
                                  "the program asked for"));
    const int polls = CountReceived("A1");
    ASSERT_TRUE(testing::RunUntil([&] { return CountReceived("A1") >= polls + 3; }, kPatience,
                                  "three more polls"));
    Exit(*program);
    EXPECT_EQ(CountReceived("B"), 1);
    const std::string log = folder.Read("lm3.log");
    EXPECT_NE(log.find("Reload program\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Reload program\r\n"), log.rfind("Reload program\r\n"));
}

TEST_F(SupervisionScenario, AFollowedWorkProgramSendsItsSpeedBarsInOrderAndTheMenuShowsItsView)
{
    // The speed command carries ScrollBar1 (0..100) scaled to 0..255, then ScrollBar2.
    GradingProgram apples = testing::NamedProgram("MELE");
    apples.GraderSpeed = "50";
    apples.FeedSpeed = "200";
    ProgramStore store(folder / "programmi.lm3");
    store.SaveProgram(5, apples, false);
    GradingProgram peaches = apples;
    peaches.Name = "PESCHE";
    store.SaveProgram(7, peaches, false);
    StartUnit(4, 5);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    EXPECT_TRUE(testing::RunUntil([this] { return CountReceived("B") > 0; }, kPatience,
                                  "the program asked for"));
    // Each menu switches to its view as the view's label does: panel 0 names that view's
    // program. The accounting program becomes 7 first, so that the two views differ.
    program->WriteLine("menu Lavorazione/Programma Contabile\nrow 2");
    ASSERT_TRUE(program->WaitForOutput("PANEL 0  7 - PESCHE\n", kPatience)) << program->Output();
    std::size_t from = program->Output().size();
    program->WriteLine("menu Lavorazione/Programma Lavoro\nnone");
    EXPECT_TRUE(program->WaitForOutput("PANEL 0  5 - MELE\n", kPatience, from))
        << program->Output();
    from = program->Output().size();
    program->WriteLine("menu Lavorazione/Programma Contabile\nnone");
    EXPECT_TRUE(program->WaitForOutput("PANEL 0  7 - PESCHE\n", kPatience, from))
        << program->Output();
    Exit(*program);
    const auto lines = Received();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "B127200000\r"), lines.end());
}

TEST_F(SupervisionScenario, AStatusReplyOfTheWrongLengthCountsAsOffForThatPoll)
{
    StartUnit(4);
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    unit->Model()->SetFaults({.ReplyLength = sim::ReplyLengthFault::OneShort});
    const std::size_t standby = program->Output().size();
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience, standby)) << program->Output();
    unit->Model()->SetFaults({});
    const std::size_t off = program->Output().size();
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience, off)) << program->Output();
    Exit(*program);
}

TEST_F(SupervisionScenario, AWorkProgramChosenFromTheMenuIsDownloadedLineByLine)
{
    StartUnit(4);
    GradingProgram peaches = testing::NamedProgram("PESCHE");
    for (int boundary = 0; boundary < kLimitCount; ++boundary) {
        peaches.Limit[0][static_cast<std::size_t>(boundary)] = std::to_string(50 + 20 * boundary);
    }
    ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);

    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    unit->Model()->ClearReceivedLines();
    program->WriteLine("menu Lavorazione/Programma Lavoro\nrow 1");
    ASSERT_TRUE(program->WaitForOutput("PANEL 2 Trasf.  Programma Lm3 =  96 %\n", kPatience))
        << program->Output();
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    Exit(*program);

    EXPECT_NE(program->Output().find("LIST  Caricamento Programma Lavoro -> 1\n"),
              std::string::npos);
    const auto heads = ReceivedHeads(4);
    const std::vector<std::string> download(heads.begin(), heads.begin() + 16);
    EXPECT_EQ(download, (std::vector<std::string>{"F070", "F071", "F072", "F073", "G010", "G020",
                                                  "G030", "G040", "G050", "G060", "G070", "G080",
                                                  "G090", "G100", "G110", "G120"}));
    EXPECT_EQ(Received()[0], "F070050070090110130150170190210230250270290\r");
    // Panel 2 follows the download line by line, 6 % a line.
    std::size_t from = 0;
    for (int progress = 6; progress <= 96; progress += 6) {
        std::string text = std::to_string(progress);
        text =
            "PANEL 2 Trasf.  Programma Lm3 = " + std::string(3 - text.size(), ' ') + text + " %\n";
        from = program->Output().find(text, from);
        ASSERT_NE(from, std::string::npos) << text;
    }
    EXPECT_EQ(CountReceived("B"), 1);
}

}  // namespace
}  // namespace ortavel
