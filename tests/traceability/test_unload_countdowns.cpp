// The unit's signals on the list: the bin flag's fall starts a countdown, the trace count runs
// it down, the bin that ran out is marked for the end of lot and taken by it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "traceability_fixture.h"

namespace ortavel::testing {
namespace {

TEST_F(TraceabilityTest, EachFallOfTheBinSignalStartsOneCountdown)
{
    ScanApart({"A", "B", "C"});
    traceability.ApplyBinSignals("1", "000");
    EXPECT_EQ(Countdowns(), (std::vector<int>{99999, 99999, 99999})) << "the rise starts none";
    // The fall starts the first bin not yet started, at BinDelay, which the fixture sets to 1000.
    traceability.ApplyBinSignals("0", "000");
    EXPECT_EQ(Countdowns(), (std::vector<int>{1000, 99999, 99999}));
    traceability.ApplyBinSignals("0", "000");
    EXPECT_EQ(Countdowns(), (std::vector<int>{1000, 99999, 99999})) << "no second start";
    // A new rise and fall starts the next waiting bin, B.
    TipBin();
    EXPECT_EQ(Countdowns(), (std::vector<int>{1000, 1000, 99999}));
}

TEST_F(TraceabilityTest, TheTraceCountRunsACountdownOutAndMarksItAtOnce)
{
    struct Case {
        int BinDelay;
        std::vector<std::string> TraceCounts;
        std::vector<int> CountdownAfterEach;
        int PollThatFinishes;  // 1-based; 0 none
    };
    // First case: 1000 - 400 - 400 = 200, then 200 - 200 reaches 0 at poll 3. Second: 100 - 250
    // would be -150, yet the marked bin reads 0. Third: 1000 - 999 leaves 1, and "000" takes
    // nothing, so it never runs out.
    const Case cases[] = {
        {1000, {"400", "400", "200"}, {600, 200, 0}, 3},  // exactly 0: made -1, marked
        {100, {"250"}, {0}, 1},                           // -150: marked
        {1000, {"999", "000"}, {1, 1}, 0},
        {1000, {"abc", "", "500"}, {1000, 1000, 500}, 0},  // no number: nothing advances
    };
    for (const Case& each : cases) {
        config.BinDelay = each.BinDelay;
        Traceability fresh(config, ui, reader);
        queue.push_back("A\r");
        fresh.TakeBinCodes();
        // A rise and a fall start A's countdown at BinDelay before any trace count is applied.
        fresh.ApplyBinSignals("1", "000");
        fresh.ApplyBinSignals("0", "000");
        for (std::size_t poll = 0; poll < each.TraceCounts.size(); ++poll) {
            fresh.ApplyBinSignals("0", each.TraceCounts[poll]);
            // Once marked, FinishedBin stays 1 on every later poll, since nothing takes the code
            // in this loop.
            const bool finished =
                static_cast<int>(poll) + 1 >= each.PollThatFinishes && each.PollThatFinishes > 0;
            EXPECT_EQ(fresh.List().Bins[0].Countdown, each.CountdownAfterEach[poll])
                << each.BinDelay << ", poll " << poll + 1;
            EXPECT_EQ(fresh.FinishedBin(), finished ? 1 : 0)
                << each.BinDelay << ", poll " << poll + 1;
        }
    }
}

TEST_F(TraceabilityTest, TwoCountdownsRunningOutTogetherEndTwoLotsOnSuccessivePolls)
{
    // Both bins start at 100, so a single trace count of 150 runs both out together.
    config.BinDelay = 100;
    ScanApart({"A", "B"});
    TipBin();
    TipBin();
    Poll("150");
    // The marked bin reads 0; the other keeps its -50 while it waits.
    EXPECT_EQ(Countdowns(), (std::vector<int>{0, -50}));
    EXPECT_EQ(traceability.FinishedBin(), 1);
    // The code comes back without the carriage return it is stored with, and its bin leaves the
    // list.
    EXPECT_EQ(traceability.TakeFinishedBinCode(), "A") << "the first lot ends in this pass";
    EXPECT_EQ(traceability.FinishedBin(), 0);

    // A poll with no cups is enough to mark B, which had already run out; each poll marks one bin
    // only.
    Poll("000");
    EXPECT_EQ(Countdowns(), std::vector<int>{0});
    EXPECT_EQ(traceability.FinishedBin(), 1);
    EXPECT_EQ(traceability.TakeFinishedBinCode(), "B") << "the next one at the next poll";
    EXPECT_EQ(traceability.TakeFinishedBinCode(), std::nullopt);
}

TEST_F(TraceabilityTest, TheEndOfLotTakesTheFinishedCodeAndLeavesTheCountShownAlone)
{
    config.BinDelay = 100;
    ScanApart({"A", "B", "C"});
    TipBin();
    TipBin();
    Poll("050");
    Poll("060");  // both run out at -10; A, the first, is marked
    ASSERT_EQ(traceability.FinishedBin(), 1);
    EXPECT_EQ(traceability.TakeFinishedBinCode(), "A");
    EXPECT_EQ(Countdowns(), (std::vector<int>{-10, 99999})) << "B waits for its mark";
    // NumCodeBar still counts the three codes taken in, although A has left the list.
    EXPECT_EQ(View().NumCodeBar, "3");
}

TEST_F(TraceabilityTest, DeletingACodeKeepsTheFinishedMarkOnItsOwnBin)
{
    config.BinDelay = 100;
    ScanApart({"A", "B", "C"});
    // Selection 2.
    traceability.SelectNext();  // B
    TipBin();
    TipBin();
    Poll("100");  // A finished, B run out and waiting
    ASSERT_EQ(traceability.FinishedBin(), 1);
    traceability.Cancella();  // the operator deletes B meanwhile
    EXPECT_EQ(traceability.FinishedBin(), 1);
    EXPECT_EQ(traceability.TakeFinishedBinCode(), "A");

    // The list is now C, D; TipBin starts C, the first waiting bin, and Poll 100 runs it out and
    // marks it.
    ScanApart({"D"});
    TipBin();  // C starts
    Poll("100");
    // After A left, selection 2 designates D; SelectPrevious moves it to C.
    traceability.SelectPrevious();
    traceability.Cancella();  // C, the finished bin itself
    EXPECT_EQ(traceability.FinishedBin(), 0) << "nothing left for the end of lot to take";
    EXPECT_EQ(traceability.TakeFinishedBinCode(), std::nullopt);
}

TEST_F(TraceabilityTest, Label36FollowsTheBinFlag)
{
    // In these cases, "1" and "2" show red and "0" white, while an empty flag, a space or other
    // text shows yellow.
    const std::vector<std::pair<std::string, BinLabelColour>> cases = {
        {"", BinLabelColour::Yellow}, {"x", BinLabelColour::Yellow}, {"1", BinLabelColour::Red},
        {"0", BinLabelColour::White}, {"2", BinLabelColour::Red},    {" ", BinLabelColour::Yellow},
    };
    // Label36's text, before any signal.
    EXPECT_EQ(View().Label36, "Cassoni disponibili");
    for (const auto& [flag, colour] : cases) {
        traceability.ApplyBinSignals(flag, "000");
        EXPECT_EQ(View().Label36Colour, colour) << '"' << flag << '"';
    }
}

TEST_F(TraceabilityTest, BoardsWithoutTheExtendedStatusLeaveEverythingStill)
{
    ScanApart({"A", "B"});
    TipBin();
    Poll("123");
    const std::vector<int> before = Countdowns();
    for (int poll = 0; poll < 5; ++poll) {
        // An empty flag and an empty trace count, five polls over.
        traceability.ApplyBinSignals("", "");
    }
    EXPECT_EQ(Countdowns(), before);
    EXPECT_EQ(View().Label35, "123") << "Label35 keeps the last number";
    EXPECT_EQ(View().Label36Colour, BinLabelColour::Yellow);
    EXPECT_EQ(traceability.FinishedBin(), 0);
}

TEST_F(TraceabilityTest, ABinDelayOutsideTheCountdownsStillRunsOut)
{
    // 0 and -5 lie below any countdown, 99999 is the value of a countdown not started, and 250000
    // lies above the longest; each must still start within 1 to kLongestCountdown so it can run
    // out.
    for (const int binDelay : {0, -5, 99999, 250000}) {
        config.BinDelay = binDelay;
        Traceability fresh(config, ui, reader);
        queue.push_back("A\r");
        fresh.TakeBinCodes();
        fresh.ApplyBinSignals("1", "000");
        fresh.ApplyBinSignals("0", "000");
        const int started = fresh.List().Bins[0].Countdown;
        EXPECT_GE(started, 1) << binDelay;
        EXPECT_LE(started, kLongestCountdown) << binDelay;
    }
}

}  // namespace
}  // namespace ortavel::testing
