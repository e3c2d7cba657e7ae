#include "operator/entry_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"
#include "support/scripted_ui.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;

// A gate whose drain scheduler only counts the requests; the test plays the event loop and
// delivers the drain itself. Entry points record their names in `ran`.
class EntryGateTest : public ::testing::Test {
protected:
    EntryGateTest()
    {
        gate.SetDrainScheduler([this] { ++drainRequests; });
    }

    std::function<void()> Entry(std::string name)
    {
        return [this, name] { ran.push_back(name); };
    }

    void Arrive(const std::string& name) { gate.Run(Entry(name)); }
    void Tick() { gate.RunPeriodic(PeriodicEntry::Timer1, Entry("Timer1")); }
    void Idle() { gate.RunPeriodic(PeriodicEntry::IdlePass, Entry("IdlePass")); }

    ScriptedUi ui;
    EntryGate gate{ui};
    std::vector<std::string> ran;
    int drainRequests = 0;
};

using Names = std::vector<std::string>;

TEST_F(EntryGateTest, OutsideWaitsEveryArrivalRunsAtOnceAndNoDrainIsAsked)
{
    Arrive("menu");
    Tick();
    Idle();
    Tick();
    EXPECT_EQ(ran, (Names{"menu", "Timer1", "IdlePass", "Timer1"}));
    EXPECT_EQ(drainRequests, 0);
    EXPECT_FALSE(gate.Deferring());
}

TEST_F(EntryGateTest, EscapingErrorsAreShownAndTheProgramGoesOn)
{
    gate.Run([] { (void)StrToInt("12a"); });
    gate.RunPeriodic(PeriodicEntry::IdlePass, [] { throw 42; });
    Arrive("after");
    EXPECT_EQ(ui.Shown,
              (Names{"ERROR '12a' is not a valid integer value", "ERROR Errore imprevisto"}));
    EXPECT_EQ(ran, Names{"after"});
}

TEST_F(EntryGateTest, ArrivalsDuringAWaitRunAfterItInOrderOnlyWhenTheLoopDrains)
{
    gate.BeginWait();
    Arrive("Programmi");
    Arrive("Bolle");
    gate.BeginWait();  // waits nest
    Arrive("Fine");
    gate.EndWait();
    EXPECT_EQ(drainRequests, 0);  // the outer wait still runs
    gate.EndWait();

    // Ending the wait only asks the loop; the operation that waited is still on the stack.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(drainRequests, 1);
    EXPECT_TRUE(gate.Deferring());

    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"Programmi", "Bolle", "Fine"}));
    EXPECT_FALSE(gate.Deferring());
}

TEST_F(EntryGateTest, PeriodicArrivalsAreKeptOnceEachInTheirFirstPlace)
{
    gate.BeginWait();
    for (int tick = 0; tick < 100; ++tick) {  // ten seconds of a silent unit
        Tick();
        Idle();
        if (tick == 3) {
            Arrive("menu");
        }
    }
    gate.EndWait();
    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"Timer1", "IdlePass", "menu"}));
}

TEST_F(EntryGateTest, DrainDeliveredDuringTheNextWaitOfTheSameOperationIsRefused)
{
    // The operation ends its first exchange, then starts the next before the loop has run
    // the queued drain: the drain arrives inside the second wait.
    gate.Run([this] {
        ran.push_back("status request");
        gate.BeginWait();
        Tick();
        gate.EndWait();
        EXPECT_EQ(drainRequests, 1);

        gate.BeginWait();
        gate.DrainDeferred();
        EXPECT_EQ(ran, Names{"status request"});
        Arrive("menu");
        gate.EndWait();
        EXPECT_EQ(drainRequests, 2);  // asked again by the end of this wait
        ran.push_back("status reply");
    });
    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"status request", "status reply", "Timer1", "menu"}));
}

TEST_F(EntryGateTest, WhileKeptArrivalsWaitTheirTurnFreshOnesQueueBehindThem)
{
    gate.BeginWait();
    Arrive("first");
    Tick();
    gate.EndWait();
    Arrive("second");  // no wait in progress, but "first" is still queued
    Tick();            // coalesced with the one kept
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(drainRequests, 1);  // one request covers them all
    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"first", "Timer1", "second"}));

    Arrive("third");
    EXPECT_EQ(ran.back(), "third");
}

TEST_F(EntryGateTest, KeptEntryThatWaitsAndFailsLetsTheDrainGoOn)
{
    gate.BeginWait();
    gate.Run([this] {
        ran.push_back("reload");
        gate.BeginWait();
        Arrive("during reload");
        gate.EndWait();
        throw RangeError();
    });
    Arrive("after reload");
    gate.EndWait();
    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"reload", "after reload", "during reload"}));
    EXPECT_EQ(ui.Shown, Names{"ERROR Range check error"});
    EXPECT_FALSE(gate.Deferring());
}

// A kept entry point opens a message box; its nested loop delivers the next drain and fresh
// arrivals. Each entry runs exactly once, in arrival order, under the box.
TEST_F(EntryGateTest, DrainNestedInAModalLoopOfAKeptEntryRunsEachEntryOnce)
{
    gate.BeginWait();
    gate.Run([this] {
        ran.push_back("box opens");
        Tick();                // arrives under the box, behind "queued"
        gate.DrainDeferred();  // the box's loop delivers the drain
        ran.push_back("box closes");
    });
    Arrive("queued");
    gate.EndWait();
    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"box opens", "queued", "Timer1", "box closes"}));
}

TEST_F(EntryGateTest, SchedulerSetWhileArrivalsAreKeptIsAskedAtOnce)
{
    ScriptedUi otherUi;
    EntryGate other(otherUi);
    other.BeginWait();
    other.Run(Entry("menu"));
    other.EndWait();  // no scheduler yet: the kept entry waits
    EXPECT_TRUE(other.Deferring());

    int requests = 0;
    other.SetDrainScheduler([&requests] { ++requests; });
    EXPECT_EQ(requests, 1);
    other.DrainDeferred();
    EXPECT_EQ(ran, Names{"menu"});
}

using Notes = std::vector<bool>;

// Each command records, as it starts, the "command waiting" notes given so far.
TEST_F(EntryGateTest, KeptCommandsAreShownWaitingUntilTheLastOneStarts)
{
    std::vector<Notes> notesAtStart;
    const auto command = [this, &notesAtStart] { notesAtStart.push_back(ui.CommandWaiting); };
    gate.BeginWait();
    for (int tick = 0; tick < 10; ++tick) {
        Tick();
        Idle();
    }
    EXPECT_TRUE(ui.CommandWaiting.empty());  // the program's own arrivals tell nothing

    gate.Run(command);
    EXPECT_EQ(ui.CommandWaiting, Notes{true});  // at once, while the unit is still silent
    gate.Run(command);
    Tick();
    gate.EndWait();
    EXPECT_EQ(ui.CommandWaiting, Notes{true});

    gate.DrainDeferred();
    EXPECT_EQ(notesAtStart, (std::vector<Notes>{{true}, {true, false}}));
    EXPECT_EQ(ui.CommandWaiting, (Notes{true, false}));
}

TEST_F(EntryGateTest, CommandKeptByAKeptCommandIsShownAgainAndAFailureStillClearsIt)
{
    gate.BeginWait();
    gate.Run([this] {
        EXPECT_EQ(ui.CommandWaiting, (Notes{true, false}));
        gate.BeginWait();  // the command's own exchange, with the operator clicking on
        gate.Run([] { throw RangeError(); });
        EXPECT_EQ(ui.CommandWaiting, (Notes{true, false, true}));
        gate.EndWait();
    });
    gate.EndWait();
    gate.DrainDeferred();
    EXPECT_EQ(ui.CommandWaiting, (Notes{true, false, true, false}));
    EXPECT_EQ(ui.Shown, Names{"ERROR Range check error"});
}

TEST_F(EntryGateTest, PeriodicArrivalsAloneAndCommandsRunAtOnceTellNothing)
{
    Arrive("menu");
    gate.BeginWait();
    Tick();
    Idle();
    gate.EndWait();
    gate.DrainDeferred();
    EXPECT_EQ(ran, (Names{"menu", "Timer1", "IdlePass"}));
    EXPECT_TRUE(ui.CommandWaiting.empty());
}

TEST_F(EntryGateTest, UnmatchedEndWaitLeavesTheGateOpen)
{
    gate.EndWait();
    EXPECT_FALSE(gate.Waiting());
    Arrive("menu");
    EXPECT_EQ(ran, Names{"menu"});
}

}  // namespace
}  // namespace ortavel
