// The status step: identification, the state shown, the programs followed and reloaded, the
// initialisation block, and the operator's reset as the next poll carries it out.
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/text.h"
#include "test_supervision_loop_fixture.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::LongStatus;
using testing::ShortStatus;
using testing::SupervisionLoopTest;

// The initialisation block as this fixture's configuration builds it: 'C' with the config string
// 0123, then one '[' line for each of the four magnet strings, each line ended by a carriage
// return.
constexpr std::string_view kBlock = "C0123\r[@1a\r[@2b\r[@3c\r[@4d\r";

// The extension calls that load programs into the unit.
std::vector<std::string> Loads(const std::vector<std::string>& calls)
{
    std::vector<std::string> loads;
    for (const std::string& call : calls) {
        // LoadWorkProgramIntoUnit and LoadNoteIntoUnit are the only recorded calls starting with
        // 'Load', so the program loads are kept in their order and nothing else passes.
        if (call.starts_with("Load")) {
            loads.push_back(call);
        }
    }
    return loads;
}

struct IdentificationCase {
    // The reply to the board request >1.
    const char* boardReply;
    int boardType;
    // The board name typeboard() reports; empty for a type this program does not know.
    const char* typeboard;
    const char* written;   // on the first answered poll
    const char* nextPoll;  // the status request of the poll after
};

class Identification : public SupervisionLoopTest,
                       public ::testing::WithParamInterface<IdentificationCase> {};

TEST_P(Identification, ReadsTheBoardOnceAndSendsWhatItsTypeTakes)
{
    const IdentificationCase& board = GetParam();
    // Following the programs a settled unit reports keeps program reloads out of what is written.
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(99);
    AnswerIdentification(board.boardReply);
    // The reply to the rotation request -2, which only the types 3 and 4 cases ask for.
    Line->Answer("-2\r", "1\r");
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    // After the status request come >0 for the version and >1 for the board, then what the type
    // takes. Types 1, 3 and 4 get the tare delay -3007, from TareDelay 7. Types 3 and 4 also get
    // the rotation request and its correction.
    EXPECT_EQ(NewlyWritten(), board.written);
    EXPECT_TRUE(State.Unit.UnitOn());
    EXPECT_TRUE(State.Unit.BoardIdentified());
    EXPECT_EQ(State.Unit.BoardType(), board.boardType);
    EXPECT_EQ(State.Unit.FirmwareVersion(), "V2.31");
    EXPECT_EQ(State.Unit.firmboard(), "V2.31");
    EXPECT_EQ(State.Unit.typeboard(), board.typeboard);

    // Types 4 and 10 poll with the long request A1 from now on, so they get a long reply; the
    // others keep the short A.
    Line->Answer(board.nextPoll, std::string(board.nextPoll) == "A1\r" ? LongStatus("1", "05", "99")
                                                                       : ShortStatus("1"));
    Poll();
    // The board is read once: the second poll sends only its status request.
    EXPECT_EQ(NewlyWritten(), board.nextPoll);
}

INSTANTIATE_TEST_SUITE_P(
    BoardTypes, Identification,
    ::testing::Values(IdentificationCase{"0\r", 0, "LM3", "A\r>0\r>1\r", "A\r"},
                      IdentificationCase{"10\r", 1, "LM3 modified", "A\r>0\r>1\r-3007\r", "A\r"},
                      IdentificationCase{"12\r", 3, "OV7-1", "A\r>0\r>1\r-3007\r-2\r-1\r", "A\r"},
                      IdentificationCase{"13\r", 4, "OV7-advanced", "A\r>0\r>1\r-3007\r-2\r-1\r",
                                         "A1\r"},
                      // A board this program does not know: polled long, sent nothing.
                      IdentificationCase{"19\r", 10, "", "A\r>0\r>1\r", "A1\r"}));

struct RotationCase {
    const char* reported;
    bool rightHand;
    const char* panel;
    const char* sent;  // after the rotation request
};

class RotationCheck : public SupervisionLoopTest,
                      public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationCheck, ShowsTheDirectionTheUnitReports)
{
    const RotationCase& rotation = GetParam();
    Config.EncoderRightHand = rotation.rightHand;
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(99);
    AnswerIdentification("12\r");
    Line->Answer("-2\r", rotation.reported);
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    // The correction follows the rotation request in the same poll.
    EXPECT_EQ(NewlyWritten(), "A\r>0\r>1\r-3007\r-2\r" + std::string(rotation.sent));
    EXPECT_EQ(std::count(Operator.Shown.begin(), Operator.Shown.end(),
                         "PANEL 2 " + std::string(rotation.panel)),
              1);
    // The pass ends by clearing the message panel.
    EXPECT_EQ(Operator.Panels[2], "");
}

// A correction, '-' followed by the reported digit, goes out only when the reported direction
// disagrees with EncoderRightHand: 0 with a right-hand encoder, 1 with a left-hand one.
INSTANTIATE_TEST_SUITE_P(Directions, RotationCheck,
                         ::testing::Values(RotationCase{"0\r", false, "set Encoder antiorario", ""},
                                           RotationCase{"0\r", true, "set Encoder antiorario",
                                                        "-0\r"},
                                           RotationCase{"1\r", false, "set Encoder orario", "-1\r"},
                                           RotationCase{"1\r", true, "set Encoder orario", ""}));

TEST_F(SupervisionLoopTest, AFailedVersionRequestLeavesTheBoardToTheNextPoll)
{
    // A board type found before start-up forgot the unit, which now answers again.
    State.Unit.RecordIdentification("", 4);
    State.Unit.ForgetUnit();
    State.Unit.RecordReply({});
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(3);
    Line->Answer("A1\r", LongStatus("1"));
    Line->SetEchoOfWrite(5, testing::Echo::Nothing());  // ">0" goes unanswered
    Poll();
    // The tare delay still goes out for the board known so far; the rotation needs a version.
    EXPECT_EQ(NewlyWritten(), "A1\r>0\r-3007\r");
    // The failed version request leaves the board unidentified with the placeholder version, but
    // keeps type 4, which is why this poll used A1.
    EXPECT_FALSE(State.Unit.BoardIdentified());
    EXPECT_EQ(State.Unit.FirmwareVersion(), "-----");
    EXPECT_EQ(State.Unit.BoardType(), 4);
    EXPECT_EQ(Logged(),
              LogEntries({"Il comando di versione non ha ricevuto una risposta corretta"}));

    Line->Answer("A1\r", LongStatus("1"));
    AnswerIdentification("13\r");
    Line->Answer("-2\r", "1\r");
    Poll();
    // With both replies scripted, the next poll identifies the board fully, rotation included.
    EXPECT_EQ(NewlyWritten(), "A1\r>0\r>1\r-3007\r-2\r-1\r");
    EXPECT_TRUE(State.Unit.BoardIdentified());
}

TEST_F(SupervisionLoopTest, AnEmptyVersionReplyIdentifiesAnOldBoard)
{
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(99);
    // A reply of a bare carriage return is an empty version.
    Line->Answer(">0\r", "\r");
    Line->Answer(">1\r", "0\r");
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    EXPECT_TRUE(State.Unit.BoardIdentified());
    EXPECT_EQ(State.Unit.FirmwareVersion(), "old board");
    // An old board counts as identified, but firmboard keeps its undetected text.
    EXPECT_EQ(State.Unit.firmboard(), "non rilevata");
}

struct StateCase {
    const char* letter;
    const char* panel;
    ControlUnitState state;
    bool warning;
};

class StateShown : public SupervisionLoopTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateShown, OnStatusPanelThreeWithTheFeedBlockWarning)
{
    const StateCase& shown = GetParam();
    Settled();
    Line->Answer("A\r", ShortStatus(shown.letter));
    Poll();
    // Each known letter shows as its own panel text, left-aligned.
    EXPECT_EQ(Operator.Panels[3], shown.panel);
    EXPECT_EQ(Operator.Alignments[3], PanelAlignment::Left);
    EXPECT_EQ(State.Unit.UnitState(), shown.state);
    // StateDigit is the letter's digit even for the unknown 7.
    EXPECT_EQ(State.Unit.StateDigit(), shown.letter[0] - '0');
    // The feed block warning is shown for states 0 to 3 and is false for working and for the
    // unknown 7.
    EXPECT_EQ(Window.FeedBlockWarningVisible, shown.warning);
    // The speed field 125 is shown with one decimal and a comma, as 12,5 tz/s.
    EXPECT_EQ(Operator.Panels[1], "12,5 tz/s");
    EXPECT_EQ(Window.numtazza, "321");
    EXPECT_EQ(Operator.Redraws, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, StateShown,
    ::testing::Values(StateCase{"0", "(0) On ", ControlUnitState::On, true},
                      StateCase{"1", "(1)STBY", ControlUnitState::Standby, true},
                      StateCase{"2", "(2)Enc.", ControlUnitState::Encoder, true},
                      StateCase{"3", "(3)Tara", ControlUnitState::Tare, true},
                      StateCase{"4", "(4)Lav.", ControlUnitState::Working, false},
                      // An unknown letter leaves the panel's text, now left-aligned.
                      StateCase{"7", "off", ControlUnitState::Off, false}));

TEST_F(SupervisionLoopTest, ShortRepliesKeepTheTraceabilityFieldsAndNeverReportALostProgram)
{
    Settled();
    State.Unit.RecordIdentification("", 4);
    State.Unit.FollowAccountingProgram(0);
    Line->Answer("A1\r", LongStatus("1", "05", "00", "250", "1", "004", "123"));
    Poll();
    EXPECT_EQ(Operator.Panels[1], "25,0 tz/s");
    EXPECT_EQ(Window.numtazza, "123");
    // The long reply's bin flag 1 and trace count 004 go to the bin tracking.
    EXPECT_TRUE(Called("ApplyBinSignals 1 004"));

    Calls.clear();
    State.Unit.RecordIdentification("", 3);
    State.Lot.OpenNote();
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    // Nothing was read off the line after the first poll, so its A1 shows here before this poll's
    // short A.
    EXPECT_EQ(NewlyWritten(), "A1\rA\r");
    // A short reply has no bin fields, so the values last read from a long reply are applied
    // again.
    EXPECT_TRUE(Called("ApplyBinSignals 1 004"));
    // Accounting 0 is followed and a note is open, yet a short reply triggers no reload.
    EXPECT_TRUE(Loads(Calls).empty());
}

// The 99 that stands for an unreadable program field is never followed as a program.
TEST_F(SupervisionLoopTest, UnreadableProgramFieldsAreNotFollowed)
{
    IdentifiedAs(3);
    State.Unit.FollowWorkProgram(kNoProgram);
    State.Unit.FollowAccountingProgram(kNoProgram);
    // A blank work field reads as 99, as ReportedProgramNumber below shows.
    Line->Answer("A\r", ShortStatus("1", "  "));
    Poll();
    EXPECT_EQ(State.Unit.WorkProgram(), kNoProgram);
    EXPECT_EQ(State.Unit.AccountingProgram(), kNoProgram);
    // Nothing is followed, so neither program display is refreshed and nothing is logged.
    EXPECT_FALSE(Called("ShowWorkProgram"));
    EXPECT_FALSE(Called("ShowAccountingProgram"));
    EXPECT_EQ(Logged(), "");
}

TEST_F(SupervisionLoopTest, AUnitInStateZeroGetsTheInitialisationBlockOnEveryPollUntilItLeavesIt)
{
    Settled();
    for (const char* letter : {"0", "0"}) {
        Line->Answer("A\r", ShortStatus(letter));
        Poll();
        // While the unit stays in state 0, every poll appends the whole block to its status
        // request.
        EXPECT_EQ(NewlyWritten(), "A\r" + std::string(kBlock));
    }
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    EXPECT_EQ(NewlyWritten(), "A\r");
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "ShowProduction"), 2);
    // Each block shows the production view once and logs one init line.
    EXPECT_EQ(Logged(), LogEntries({"init Ov7 board\r\n", "init Ov7 board\r\n"}));
}

TEST_F(SupervisionLoopTest, TheInitialisationBlockOfAnIdentifiedBoardGoesOutInOrder)
{
    Config.ThreeStep = true;
    Config.EncoderRightHand = true;
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(99);
    AnswerIdentification("12\r");
    Line->Answer("-2\r", "1\r");
    Line->Answer("A\r", ShortStatus("0"));
    Poll();
    // For an identified board in state 0, the block comes in the same poll after identification.
    // It opens with the tare delay again and -41 under this configuration, and closes with -1. The
    // rotation matches the right-hand encoder, so no correction follows -2.
    EXPECT_EQ(NewlyWritten(),
              "A\r>0\r>1\r-3007\r-2\r"
              "-3007\r-41\r" +
                  std::string(kBlock) + "-1\r");
    EXPECT_FALSE(State.Unit.ReinitRequested());
}

TEST_F(SupervisionLoopTest, AResetFromTheMenuReinitialisesTheUnitWithTheResetCodeAtTheNextPoll)
{
    State.Unit.FollowAccountingProgram(99);
    AnswerIdentification("0\r");
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    // Program 5 is followed on this poll, which logs Reload program and sends the speed command
    // built from the editor's bars, both at 0.
    EXPECT_EQ(NewlyWritten(), "A\r>0\r>1\rB000000000\r");

    Operator.Answers.push_back(true);
    Loop.ResetCentralina();
    // Yes was scripted above, so the reset goes ahead after the same emptiness question.
    EXPECT_EQ(Operator.Shown.back(),
              "ASK Verificare che la macchina sia vuota, premere Yes per eseguire il Reset.");
    // Accepting marks the unit off, forgets the work program, and arms the reset code and the
    // reinitialisation for the next poll.
    EXPECT_FALSE(State.Unit.UnitOn());
    EXPECT_EQ(State.Unit.WorkProgram(), kNoProgram);
    EXPECT_TRUE(State.Unit.SendResetCode());
    EXPECT_TRUE(State.Unit.ReinitRequested());

    // The pass after the reset closes the unit's menus and drops the identification, so the next
    // poll identifies the board again.
    Loop.Pass();
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::Lavorazione));
    EXPECT_FALSE(State.Unit.BoardIdentified());

    // In standby, not "0": the block goes out all the same, and program 5 is followed anew.
    AnswerIdentification("0\r");
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    // After identification and the speed command, the same poll sends the block, -0 and the reset
    // code; both flags clear once these are sent.
    EXPECT_EQ(NewlyWritten(), "A\r>0\r>1\rB000000000\r" + std::string(kBlock) + "-0\rZQRM47#\r");
    EXPECT_FALSE(State.Unit.SendResetCode());
    EXPECT_FALSE(State.Unit.ReinitRequested());
    EXPECT_EQ(State.Unit.WorkProgram(), 5);
    // Log order: the first follow of program 5, the operator's reset, the follow after it, then
    // the block.
    EXPECT_EQ(Logged(), LogEntries({"Reload program\r\n", "Reset da operatore\r\n",
                                    "Reload program\r\n", "init Ov7 board\r\n"}));
}

TEST_F(SupervisionLoopTest, AProgramWhoseDownloadWasGivenUpIsNotFollowed)
{
    IdentifiedAs(4);
    State.Lot.AbandonWorkProgram(5);
    State.Lot.AbandonAccountingProgram(3);
    Line->Answer("A1\r", LongStatus("4", "05", "03"));
    Poll();
    // The abandoned programs 5 and 3 are reported but neither followed nor logged, so only the
    // request goes out.
    EXPECT_EQ(NewlyWritten(), "A1\r");
    EXPECT_NE(State.Unit.WorkProgram(), 5);
    EXPECT_NE(State.Unit.AccountingProgram(), 3);
    EXPECT_EQ(Logged(), "");
}

TEST_F(SupervisionLoopTest, AnOpenNoteThatNamesNoProgramIsNotReloaded)
{
    IdentifiedAs(4);
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(0);
    State.Lot.OpenNote();
    State.Lot.ResumeNote(12);
    State.Lot.MarkNoteWithoutProgram(12);
    Line->Answer("A1\r", LongStatus("1", "05", "00"));
    Poll();
    // Note 12 is open and accounting 00 is reported, yet a note marked as naming no program is not
    // reloaded.
    EXPECT_TRUE(Loads(Calls).empty());
    EXPECT_EQ(Logged(), "");
}

TEST_F(SupervisionLoopTest, AReportedProgramChangeIsFollowedOnce)
{
    IdentifiedAs(4);
    SetSpeedBars(50, 200);
    State.Unit.KeepFeedField("999");
    Line->Answer("A1\r", LongStatus("4", "05", "03"));
    Poll();
    // 50 × 255 / 100 = 127,5, truncated.
    EXPECT_EQ(NewlyWritten(), "A1\rB127200000\r");
    EXPECT_EQ(State.Unit.WorkProgram(), 5);
    EXPECT_EQ(State.Unit.AccountingProgram(), 3);
    // Following the program replaces the kept feed field 999 with the 127 taken from machine bar
    // 50, and sets the tail to 000.
    EXPECT_EQ(State.Unit.FeedField(), "127");
    EXPECT_EQ(State.Unit.SpeedTail(), "000");
    // The speed bar moves, and schedules its command, with the feed field as it was.
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"TakeBinCodes", "ApplyBinSignals 1 004", "ShowWorkProgram",
                                        "MoveSpeedBar 200 with FeedField 999", "RefreshTotals",
                                        "ShowProgramName 3", "ShowAccountingProgram", "TestFeed"}));
    // One log line for the work program and one for the accounting program.
    const std::string log = LogEntries({"Reload program\r\n", "Reload program contabilità\r\n"_cp});
    EXPECT_EQ(Logged(), log);

    Calls.clear();
    Line->Answer("A1\r", LongStatus("4", "05", "03"));
    Poll();
    // The same report again changes nothing: no show calls, no speed command, no new log lines.
    EXPECT_EQ(NewlyWritten(), "A1\r");
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"TakeBinCodes", "ApplyBinSignals 1 004", "TestFeed"}));
    EXPECT_EQ(Logged(), log);
}

TEST_F(SupervisionLoopTest, TheWorkViewShowsTheNameOfTheWorkProgram)
{
    IdentifiedAs(4);
    // With frame 2 visible, the program name shown is the work program's, whereas the frame in the
    // test above shows the accounting program's.
    Window.VisibleFrame = 2;
    Line->Answer("A1\r", LongStatus("4", "05", "03"));
    Poll();
    EXPECT_TRUE(Called("ShowProgramName 5"));
    EXPECT_FALSE(Called("ShowProgramName 3"));
}

TEST_F(SupervisionLoopTest, AStatusReplyOfTheWrongLengthCountsAsNoReply)
{
    Settled();
    Line->Answer("A\r", ShortStatus("1"));
    Poll();
    EXPECT_EQ(Operator.Panels[3], "(1)STBY");
    EXPECT_NE(Operator.Panels[1], "");

    // Fifteen characters before the carriage return, one more than a short reply's fourteen.
    Line->Answer("A\r", "4072500999xxxxx\r");
    Poll();
    EXPECT_EQ(Operator.Panels[3], "off");
    EXPECT_EQ(Operator.Alignments[3], PanelAlignment::Right);
    EXPECT_EQ(Operator.Panels[1], "") << "no speed shown for a unit that does not answer";
    EXPECT_FALSE(State.Unit.UnitOn());
    // The stored status keeps the last good reply's letter and cup number; the bad reply's fields
    // are dropped.
    EXPECT_EQ(State.Unit.Status().StateLetter, "1");
    EXPECT_EQ(State.Unit.Status().CupNumberText, "321");

    // As with a missing reply, the next pass drops the identification and closes AssistenzaPeso.
    Loop.Pass();
    EXPECT_FALSE(State.Unit.BoardIdentified());
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::AssistenzaPeso));
}

TEST(ReportedProgramNumber, TextThatIsNotANumberCountsAsNinetyNine)
{
    EXPECT_EQ(ReportedProgramNumber("05"), 5);
    EXPECT_EQ(ReportedProgramNumber("00"), 0);
    EXPECT_EQ(ReportedProgramNumber("  "), 99);
    EXPECT_EQ(ReportedProgramNumber(""), 99);
    // A digit followed by anything else is rejected as a whole, not read as 4.
    EXPECT_EQ(ReportedProgramNumber("4x"), 99);
}

struct WorkingCase {
    const char* work;
    int previous;
    bool warning;
    std::vector<std::string> loads;
};

class WorkingUnit : public SupervisionLoopTest,
                    public ::testing::WithParamInterface<WorkingCase> {};

TEST_P(WorkingUnit, WithoutARealProgramKeepsTheWarningAndLoadsThePreviousOne)
{
    const WorkingCase& working = GetParam();
    IdentifiedAs(4);
    State.Unit.FollowAccountingProgram(3);
    State.Lot.RememberPreviousWorkProgram(working.previous);
    Window.FeedBlockWarningVisible = true;
    Line->Answer("A1\r", LongStatus("4", working.work, "03"));
    Poll();
    EXPECT_EQ(Window.FeedBlockWarningVisible, working.warning);
    EXPECT_EQ(Loads(Calls), working.loads);
    // A load clears the remembered previous program to 0; without a load it keeps its value.
    EXPECT_EQ(State.Lot.PreviousWorkProgram(), working.loads.empty() ? working.previous : 0);
}

// Blank and 00 both mean no real program: the warning stays and the previous program 7 is loaded.
// A previous program of 99 or 0 loads nothing, and a real 05 hides the warning.
INSTANTIATE_TEST_SUITE_P(
    WorkPrograms, WorkingUnit,
    ::testing::Values(WorkingCase{"  ", 7, true, {"LoadWorkProgramIntoUnit 7"}},
                      WorkingCase{"00", 7, true, {"LoadWorkProgramIntoUnit 7"}},
                      WorkingCase{"99", 99, true, {}}, WorkingCase{"  ", 0, true, {}},
                      WorkingCase{"05", 7, false, {}}));

struct ReloadCase {
    const char* name;
    const char* letter;
    const char* accounting;
    bool noteOpen;
    // The programs restored for the lot; restoredAfter and restoredAccountingAfter are what
    // remains of them after the poll.
    int restored;
    int restoredAccounting;
    bool loadStartsTransfer;
    std::vector<std::string> loads;
    std::string logged;
    int restoredAfter;
    int restoredAccountingAfter;
};

class LostPrograms : public SupervisionLoopTest,
                     public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(LostPrograms, AreReloadedFromTheOpenNoteOrTheRestoredOne)
{
    const ReloadCase& reload = GetParam();
    SCOPED_TRACE(reload.name);
    IdentifiedAs(4);
    State.Unit.FollowAccountingProgram(0);
    if (reload.noteOpen) {
        State.Lot.OpenNote();
        State.Lot.ResumeNote(12);
    }
    State.Lot.RestorePrograms(reload.restored, reload.restoredAccounting);
    // Previous program 7 is set only in the download case, where the 00 work field loads it and
    // that load starts a transfer.
    State.Lot.RememberPreviousWorkProgram(reload.loadStartsTransfer ? 7 : 0);
    // Five programs in the store: restored 3 is within it, 6 is past it.
    Programs = 5;
    LoadStartsTransfer = reload.loadStartsTransfer;
    const char* work = reload.loadStartsTransfer ? "00" : "05";
    Line->Answer("A1\r", LongStatus(reload.letter, work, reload.accounting));
    Poll();
    EXPECT_EQ(Loads(Calls), reload.loads);
    // The load runs with the test screen at 99, as the recorded calls show, and the screen is back
    // at 0 afterwards.
    EXPECT_EQ(State.Tests.TestScreen(), 0);
    EXPECT_EQ(State.Lot.RestoredProgram(), reload.restoredAfter);
    EXPECT_EQ(State.Lot.RestoredAccountingProgram(), reload.restoredAccountingAfter);
    const std::string log = Logged();
    // eload Bolla matches both the open note's Reload Bolla and the temporary note's reload Bolla.
    EXPECT_EQ(log.find("eload Bolla") == std::string::npos, reload.logged.empty());
    if (!reload.logged.empty()) {
        EXPECT_NE(log.find(std::string(testing::kLogStamp) + reload.logged), std::string::npos);
    }
}

// Note 12 is the open note; note 0 is the temporary one loaded for restored programs.
const std::string kNoteLoad = "LoadNoteIntoUnit 12 while TestScreen 99";
const std::string kTemporaryLoad = "LoadNoteIntoUnit 0 while TestScreen 99";

// Reloads come in standby (1) and working (4) when the accounting field reads 00, and not in the
// encoder phase (2). An open note is reloaded; without one, restored programs inside the store
// load the temporary note 0. A restored number past the store is reset to 0 and nothing loads.
// When the previous-program load starts a download, it takes the place of the note reload. With
// accounting 03 nothing is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostPrograms,
    ::testing::Values(ReloadCase{"standby, note open",
                                 "1",
                                 "00",
                                 true,
                                 0,
                                 0,
                                 false,
                                 {kNoteLoad},
                                 "Reload Bolla 12 \r\n",
                                 0,
                                 0},
                      ReloadCase{"standby, restored program in the store",
                                 "1",
                                 "00",
                                 false,
                                 3,
                                 0,
                                 false,
                                 {kTemporaryLoad},
                                 "reload Bolla (0)\r\n",
                                 3,
                                 0},
                      ReloadCase{"standby, restored program past the store",
                                 "1",
                                 "00",
                                 false,
                                 6,
                                 0,
                                 false,
                                 {},
                                 "",
                                 0,
                                 0},
                      ReloadCase{
                          "standby, programs held", "1", "03", true, 3, 0, false, {}, "", 3, 0},
                      ReloadCase{"working, note open",
                                 "4",
                                 "00",
                                 true,
                                 0,
                                 0,
                                 false,
                                 {kNoteLoad},
                                 "Reload Bolla 12 \r\n",
                                 0,
                                 0},
                      ReloadCase{"working, a download has just started",
                                 "4",
                                 "00",
                                 true,
                                 0,
                                 0,
                                 true,
                                 {"LoadWorkProgramIntoUnit 7"},
                                 "",
                                 0,
                                 0},
                      ReloadCase{"working, restored accounting program",
                                 "4",
                                 "00",
                                 false,
                                 0,
                                 2,
                                 false,
                                 {kTemporaryLoad},
                                 "reload Bolla (0)\r\n",
                                 0,
                                 2},
                      ReloadCase{"working, restored programs past the store",
                                 "4",
                                 "00",
                                 false,
                                 6,
                                 6,
                                 false,
                                 {},
                                 "",
                                 0,
                                 0},
                      ReloadCase{"working, restored accounting program past the store",
                                 "4",
                                 "00",
                                 false,
                                 3,
                                 6,
                                 false,
                                 {},
                                 "",
                                 3,
                                 0},
                      ReloadCase{"encoder phase", "2", "00", true, 0, 0, false, {}, "", 0, 0}));

TEST_F(SupervisionLoopTest, AReloadThatFailsStillLetsThePollingResume)
{
    IdentifiedAs(4);
    State.Unit.FollowWorkProgram(5);
    State.Unit.FollowAccountingProgram(0);
    State.Lot.OpenNote();
    NoteLoadFails = true;
    Line->Answer("A1\r", LongStatus("1", "05", "00"));
    // The load's exception reaches the caller of the pass.
    EXPECT_THROW(Poll(), std::runtime_error);
    // The test screen raised for the load is back at 0 despite the exception.
    EXPECT_EQ(State.Tests.TestScreen(), 0);

    NoteLoadFails = false;
    Line->Answer("A1\r", LongStatus("1", "05", "03"));
    // Drops what the failed poll wrote, so only the next poll's output is checked.
    NewlyWritten();
    Poll();
    // Accounting 03 is reported now, so nothing is lost and the poll sends only its request.
    EXPECT_EQ(NewlyWritten(), "A1\r");
}

}  // namespace
}  // namespace ortavel
