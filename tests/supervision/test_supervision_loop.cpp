// One pass of the supervision loop: what it does in which order, the polling rhythm, the menus,
// the pending commands and the operator's reset. The status step itself is tested in
// test_supervision_loop_status.cpp.
#include <gtest/gtest.h>

#include "base/text.h"
#include "supervision/menu_gate.h"
#include "test_supervision_loop_fixture.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::ShortStatus;
using testing::SupervisionLoopTest;

TEST_F(SupervisionLoopTest, AUnitThatNeverAnswersStaysOffWithItsMenusDisabled)
{
    // With no echo and no reply on the line, every status request this loop makes goes unanswered.
    SwitchUnitOff();
    // Three full polling rounds, each ending in an unanswered status request.
    for (int pass = 0; pass < 3 * kPassesPerPoll; ++pass) {
        Loop.Pass();
    }
    // A unit that does not answer is shown as off, right-aligned; a state it reports is shown
    // left-aligned instead, as the status tests check.
    EXPECT_EQ(Operator.Panels[3], "off");
    EXPECT_EQ(Operator.Alignments[3], PanelAlignment::Right);
    EXPECT_FALSE(State.Unit.UnitOn());
    EXPECT_EQ(State.Unit.UnitState(), ControlUnitState::Off);
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::Lavorazione));
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::AssistenzaPeso));
    EXPECT_TRUE(Window.Menu.Enabled(MenuItem::BolleCancella));
    EXPECT_EQ(State.Unit.FirmwareVersion(), "-----");
    EXPECT_EQ(State.Unit.firmboard(), "non rilevata");
    // Only status requests went out, and their failures are silent.
    EXPECT_EQ(NewlyWritten().find_first_of(">CZB-["), std::string::npos);
    EXPECT_EQ(Logged(), "");
    EXPECT_EQ(std::count(Operator.Shown.begin(), Operator.Shown.end(), "BEEP"), 0);
    // Three failed polls cause one redraw, so the window is redrawn only when the menus actually
    // change.
    EXPECT_EQ(Operator.Redraws, 1);
}

TEST_F(SupervisionLoopTest, WithoutALinkEveryPollGoesUnansweredAtOnceAndNothingWaits)
{
    // With the handle pointing at nothing, the poll counts as unanswered without touching the line
    // or waiting on the virtual clock.
    UnitLink.PointAt(nullptr);
    Settled();
    Poll();
    EXPECT_EQ(Operator.Panels[3], "off");
    EXPECT_EQ(Operator.Alignments[3], PanelAlignment::Right);
    EXPECT_FALSE(State.Unit.UnitOn());

    // The pass after the failed poll drops the identification and closes the unit's menus.
    Loop.Pass();
    EXPECT_FALSE(State.Unit.BoardIdentified());
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::Lavorazione));

    // A calibration cannot be delivered without a link: it waits for one.
    State.Unit.RecordIdentification("", 3);
    State.Unit.QueueCalibration("");
    Loop.Pass();
    EXPECT_TRUE(State.Unit.PendingCalibration());
    EXPECT_TRUE(Line->Writes().empty());
    // No reply was waited for at any point, so the virtual clock has not moved.
    EXPECT_EQ(Clock.Elapsed(), LinkClock::Duration::zero());
}

TEST_F(SupervisionLoopTest, AsksForTheStatusOnOnePassInTwelve)
{
    Settled();
    for (int poll = 0; poll < 2; ++poll) {
        // Starting at 1 gives kPassesPerPoll - 1 silent passes; the pass after them sends the
        // request.
        for (int pass = 1; pass < kPassesPerPoll; ++pass) {
            Loop.Pass();
            EXPECT_EQ(NewlyWritten(), "") << "pass " << pass;
        }
        Line->Answer("A\r", ShortStatus("1"));
        Loop.Pass();
        EXPECT_EQ(NewlyWritten(), "A\r");
        // Right after polling the counter reads 1, so the next round needs the same number of
        // silent passes.
        EXPECT_EQ(State.Unit.PollCounter(), 1);
    }
}

TEST_F(SupervisionLoopTest, AnOpenDiagnosticViewKeepsThePollingOffTheLineButIsStillFed)
{
    Settled();
    const TestSession::Ticket view = State.Tests.BeginTest(1, {});
    PollDueAtNextPass();
    for (int pass = 0; pass < 3; ++pass) {
        Loop.Pass();
    }
    EXPECT_EQ(NewlyWritten(), "");
    // The counter holds at kPassesPerPoll instead of restarting, so the poll stays due and goes
    // out on the first pass after the view closes; meanwhile the test feed runs on every pass.
    EXPECT_EQ(State.Unit.PollCounter(), kPassesPerPoll);
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "TestFeed"), 3);

    State.Tests.EndTest(view);
    Line->Answer("A\r", ShortStatus("1"));
    Loop.Pass();
    EXPECT_EQ(NewlyWritten(), "A\r");
}

TEST_F(SupervisionLoopTest, PendingCommandsGoOutOnePerPassBeforeTheStatusRequest)
{
    Settled();
    PollDueAtNextPass();
    State.Unit.RecordIdentification("", 3);  // a board that takes calibrations on its own
    State.Unit.QueueCalibration("1000100010001000");
    State.Unit.KeepFeedField("127");
    State.Unit.QueueSpeedCommand("050", 3);
    Line->Answer("A\r", ShortStatus("1"));

    // The calibration goes out first with its 16 characters, and the next two passes send nothing.
    // Then comes the speed command: 'B', the feed field 127, then 050 and 000. The due status
    // request goes out only after that.
    const char* const expected[] = {"(1000100010001000\r", "", "", "B127050000\r", "A\r"};
    for (const char* written : expected) {
        Loop.Pass();
        EXPECT_EQ(NewlyWritten(), written);
    }
    EXPECT_FALSE(State.Unit.PendingCalibration());
    EXPECT_EQ(State.Unit.SpeedsCountdown(), 0);
}

TEST_F(SupervisionLoopTest, ASpeedCommandTheUnitDidNotConfirmGoesAgainOnTheNextPass)
{
    Settled();
    State.Unit.KeepFeedField("127");
    State.Unit.QueueSpeedCommand("050", 1);
    SwitchUnitOff();
    Loop.Pass();
    // An unconfirmed speed command keeps its countdown at 1 and logs the failure, so it is tried
    // again.
    EXPECT_EQ(State.Unit.SpeedsCountdown(), 1);
    EXPECT_EQ(Logged(),
              LogEntries({"Il comando 127050000 non ha ricevuto una risposta corretta"_cp}));

    // The line now echoes each write, carriage return included, which confirms the command.
    Line->DefaultEcho = testing::Echo::Same();
    Line->CarriageReturnEcho = testing::Echo::Same();
    // Drops what the failed attempt wrote, so the check below sees only the retry.
    NewlyWritten();
    Loop.Pass();
    EXPECT_EQ(NewlyWritten(), "B127050000\r");
    EXPECT_EQ(State.Unit.SpeedsCountdown(), 0);
}

TEST_F(SupervisionLoopTest, ADownloadInProgressTakesThePassInsteadOfThePoll)
{
    Settled();
    PollDueAtNextPass();
    Transfer = true;
    Loop.Pass();
    // A running download replaces the status step and the test feed: only the bin codes and one
    // transfer step run, and the counter keeps the poll due.
    EXPECT_EQ(Calls, (std::vector<std::string>{"TakeBinCodes", "TransferStep"}));
    EXPECT_EQ(NewlyWritten(), "");
    EXPECT_EQ(State.Unit.PollCounter(), kPassesPerPoll);
}

TEST_F(SupervisionLoopTest, RunsItsStepsInOrderAndEndsTheLotOfAnEmptiedBin)
{
    Config.ColourEnabled = true;
    FinishedBin = 1;
    // A message left on panel 2 is cleared by the pass, right-aligned.
    Operator.Panels[2] = "Trasferimento";
    Loop.Pass();
    // With colour enabled and bin 1 emptied, the colour step follows the bin codes and the lot
    // ends after the test feed.
    EXPECT_EQ(Calls, (std::vector<std::string>{"TakeBinCodes", "ColourSupervisionStep", "TestFeed",
                                               "EndOfLot"}));
    EXPECT_EQ(Operator.Panels[2], "");
    EXPECT_EQ(Operator.Alignments[2], PanelAlignment::Right);

    Calls.clear();
    Config.ColourEnabled = false;
    FinishedBin = 0;
    Loop.Pass();
    EXPECT_EQ(Calls, (std::vector<std::string>{"TakeBinCodes", "TestFeed"}));

    Calls.clear();
    // The timer runs only the traceability tick, none of the pass's steps.
    Loop.Timer1Timer();
    EXPECT_EQ(Calls, std::vector<std::string>{"TraceabilityTick"});
}

// A pass beneath a running end of lot (under a box it shows) would store the same counters a
// second time: the emptied bin waits for the first pass after it.
TEST_F(SupervisionLoopTest, AnEmptiedBinWaitsWhileAnotherEndOfLotRuns)
{
    FinishedBin = 1;
    {
        // The hold lasts until the end of this block; while it lives the emptied bin is skipped.
        const LotRecord::ClosingHold closing(State.Lot);
        Loop.Pass();
        EXPECT_FALSE(Called("EndOfLot"));
    }
    // FinishedBin is still 1, so the first pass after the hold ends the lot.
    Loop.Pass();
    EXPECT_TRUE(Called("EndOfLot"));
}

TEST_F(SupervisionLoopTest, GatesTheMenusAndRedrawsOnlyWhenTheyChange)
{
    State.Unit.RecordReply({});
    State.Unit.RecordIdentification("", 0);
    GateMainMenu(Window.Menu, State, Config);  // as start-up does
    // Start-up's gate already set the menus, so two passes with nothing new leave the redraw count
    // at 0.
    Loop.Pass();
    Loop.Pass();
    EXPECT_TRUE(Window.Menu.Enabled(MenuItem::Lavorazione));
    EXPECT_TRUE(Window.Menu.Enabled(MenuItem::AssistenzaPeso));
    EXPECT_TRUE(Window.Menu.Enabled(MenuItem::BolleCancella));
    EXPECT_TRUE(State.Unit.BoardIdentified());
    EXPECT_EQ(Operator.Redraws, 0);

    // The note that the lot in progress continues cannot be deleted; the temporary one is
    // not in the archive.
    State.Lot.OpenNote();
    State.Lot.ResumeNote(1);
    // Each of these two changes costs one redraw, hence 2 below.
    Loop.Pass();
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::BolleCancella));
    State.Lot.ResumeNote(0);
    Loop.Pass();
    EXPECT_TRUE(Window.Menu.Enabled(MenuItem::BolleCancella));
    EXPECT_EQ(Operator.Redraws, 2);

    // After a missed reply the passes close the unit's menus and drop the identification, costing
    // exactly one more redraw.
    State.Unit.RecordNoReply();
    Loop.Pass();
    Loop.Pass();
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::Lavorazione));
    EXPECT_FALSE(Window.Menu.Enabled(MenuItem::AssistenzaPeso));
    EXPECT_FALSE(State.Unit.BoardIdentified());
    EXPECT_EQ(Operator.Redraws, 3);
}

// A remote technician's test closes the unit's menus while the unit answers, in the loop's
// passes and in the gate start-up runs alike: one rule for both.
TEST_F(SupervisionLoopTest, ARemoteTestHoldsTheUnitsMenusInThePassesAndAtStartUp)
{
    State.Unit.RecordReply({});
    State.Unit.RecordIdentification("", 0);
    const TestSession::Ticket remote =
        State.Tests.BeginRemoteTest(RemoteTestMode::NetWeight, 2, true, {});
    // Allowed is checked here, not Enabled: the remote test withholds the unit's menus even though
    // the unit is known and answering.
    Loop.Pass();
    EXPECT_FALSE(Window.Menu.Allowed(MenuItem::Lavorazione));
    EXPECT_FALSE(Window.Menu.Allowed(MenuItem::AssistenzaPeso));

    MenuModel startUp;
    Config.ColourEnabled = true;
    // The start-up gate, run on a fresh model, applies the same rule, while the colour item stays
    // allowed with ColourEnabled set.
    EXPECT_TRUE(GateMainMenu(startUp, State, Config));
    EXPECT_FALSE(startUp.Allowed(MenuItem::Lavorazione));
    EXPECT_FALSE(startUp.Allowed(MenuItem::AssistenzaPeso));
    EXPECT_TRUE(startUp.Allowed(MenuItem::AssistenzaColore));

    State.Tests.StopTest(remote);
    Loop.Pass();
    EXPECT_TRUE(Window.Menu.Allowed(MenuItem::Lavorazione));
    EXPECT_TRUE(GateMainMenu(startUp, State, Config));
    EXPECT_TRUE(startUp.Allowed(MenuItem::AssistenzaPeso));
}

TEST_F(SupervisionLoopTest, AResetTheOperatorDeclinesChangesNothing)
{
    Settled();
    // No answer is scripted and the question defaults to No, so the reset is declined.
    Loop.ResetCentralina();
    EXPECT_EQ(Operator.Shown,
              std::vector<std::string>{"ASK Verificare che la macchina sia vuota, premere Yes per "
                                       "eseguire il Reset."});
    EXPECT_EQ(Operator.AskDefaults, std::vector<DefaultAnswer>{DefaultAnswer::No});
    EXPECT_TRUE(State.Unit.UnitOn());
    EXPECT_FALSE(State.Unit.SendResetCode());
    EXPECT_FALSE(State.Unit.ReinitRequested());
    EXPECT_EQ(State.Unit.WorkProgram(), 5);
    EXPECT_EQ(Logged(), "");
}

}  // namespace
}  // namespace ortavel
