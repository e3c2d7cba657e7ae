// Codes coming in from the reader: the debounce, the memo and its selection, the full list, the
// operator's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "traceability_fixture.h"

namespace ortavel::testing {
namespace {

using namespace ortavel::literals;

TEST_F(TraceabilityTest, TheSameCodeWithinTheBarcodeDelayIsDiscarded)
{
    // Each case scans "A", runs TicksBetween ticks, then scans "A" again; with the fixture's
    // BarcodeDelay of 10, the repeat is dropped after 5 or 9 ticks and kept after 10, so a repeat
    // counts once the ticks reach the delay.
    struct Case {
        int TicksBetween;
        bool SecondKept;
    };
    for (const Case& each : {Case{5, false}, Case{9, false}, Case{10, true}}) {
        // A Traceability of its own for each case starts with an empty list and no last code, yet
        // shares the fixture's reader and so its queue.
        Traceability fresh(config, ui, reader);
        queue.push_back("A\r");
        fresh.TakeBinCodes();
        for (int tick = 0; tick < each.TicksBetween; ++tick) {
            fresh.TraceabilityTick();
        }
        queue.push_back("A\r");
        fresh.TakeBinCodes();
        EXPECT_TRUE(queue.empty()) << "a discarded code is taken off the queue all the same";
        EXPECT_EQ(fresh.List().Count(), each.SecondKept ? 2 : 1) << each.TicksBetween << " ticks";
    }
}

// A pass the unit held up leaves the reader's lines of several bins queued together: each is
// a bin of its own, only a scan read twice is one.
TEST_F(TraceabilityTest, OfCodesQueuedTogetherEveryBinIsKept)
{
    // All five lines are taken in one pass with no tick between them, so the debounce window is
    // open for every line; S2 to S4 still go in since each differs from the code before it.
    queue = {"S1\r", "S1\r", "S2\r", "S3\r", "S4\r"};
    traceability.TakeBinCodes();
    EXPECT_TRUE(queue.empty());
    std::vector<std::string> codes;
    for (const TracedBin& bin : traceability.List().Bins) {
        codes.push_back(bin.Code);
    }
    // Codes are stored with the reader's carriage return.
    EXPECT_EQ(codes, (std::vector<std::string>{"S1\r", "S2\r", "S3\r", "S4\r"}));
}

TEST_F(TraceabilityTest, AnEmptyQueueTakesNothingAndLeavesTheViewAlone)
{
    traceability.TakeBinCodes();
    EXPECT_EQ(View(), TraceabilityViewModel{});
    EXPECT_EQ(ui.Redraws, 0);
}

TEST_F(TraceabilityTest, TakenCodesShowTheirCountdownsUntilTheMemoIsRefreshed)
{
    Scan("8001234567890");
    // Right after a take, the memo shows the countdown as it stands: 99999 for a bin whose
    // countdown has not started.
    EXPECT_EQ(View().CodiciRintra, std::vector<std::string>{"8001234567890 / 99999"});
    EXPECT_EQ(View().HighlightedLine, 0) << "the first code is selected";
    EXPECT_EQ(View().NumCodeBar, "1");
    EXPECT_EQ(traceability.List().Bins[0].Code, "8001234567890\r");

    Ticks(1);  // the refresh divider starts at 0: the first tick refreshes
    // The refresh writes a countdown that has not started as attesa scarico.
    EXPECT_EQ(View().CodiciRintra, std::vector<std::string>{"8001234567890 / attesa scarico"});
    Ticks(10);
    Scan("8009999999999");
    // Taking a code rewrites the memo, so the first line is back to 99999 until the next refresh.
    EXPECT_EQ(View().CodiciRintra[0], "8001234567890 / 99999");
    Ticks(10);
    EXPECT_EQ(View().CodiciRintra[1], "8009999999999 / 99999")
        << "20 ticks since the last refresh: not yet";
    // Ticks 1, 2 to 11, 12 to 21, then 22: refreshes come every 21 ticks, at tick 1 and at tick
    // 22.
    Ticks(1);
    EXPECT_EQ(View().CodiciRintra[1], "8009999999999 / attesa scarico") << "the 21st tick";
}

TEST_F(TraceabilityTest, TheMemoNamesEachStageOfACode)
{
    // TipBin starts A at BinDelay 1000, and Poll 400 leaves 600; the next TipBin starts B at 1000,
    // and Poll 600 takes A to 0 and B to 400; C never starts, and RewriteMemo brings the memo up
    // to date without ticks.
    ScanApart({"A", "B", "C"});
    TipBin();
    Poll("400");
    TipBin();
    Poll("600");
    traceability.RewriteMemo();
    EXPECT_EQ(View().CodiciRintra,
              (std::vector<std::string>{"A / 0", "B / 400", "C / attesa scarico"}));
}

TEST_F(TraceabilityTest, TheButtonsMoveTheSelectionWithinTheList)
{
    ScanApart({"A", "B", "C"});
    // Selection is 1-based and HighlightedLine 0-based; the repeated presses at either end show
    // that SelectPrevious stops at the first code and SelectNext at the last.
    const std::vector<std::pair<void (Traceability::*)(), int>> presses = {
        {&Traceability::SelectPrevious, 0}, {&Traceability::SelectNext, 1},
        {&Traceability::SelectNext, 2},     {&Traceability::SelectNext, 2},
        {&Traceability::SelectPrevious, 1},
    };
    for (const auto& [press, highlighted] : presses) {
        (traceability.*press)();
        EXPECT_EQ(View().HighlightedLine, highlighted);
        EXPECT_EQ(traceability.List().Selection, highlighted + 1);
    }
}

TEST_F(TraceabilityTest, CancellaTwiceOnOneCodeEmptiesTheListThenDoesNothing)
{
    Scan("A");
    traceability.Cancella();
    EXPECT_EQ(traceability.List().Count(), 0);
    EXPECT_TRUE(View().CodiciRintra.empty());
    // With no code at the selection, nothing is highlighted.
    EXPECT_EQ(View().HighlightedLine, -1);
    EXPECT_EQ(traceability.List().Selection, 1) << "the selection keeps its number";
    traceability.Cancella();
    EXPECT_EQ(traceability.List().Count(), 0);
    EXPECT_EQ(View().NumCodeBar, "1") << "NumCodeBar changes only when codes are taken in";
}

TEST_F(TraceabilityTest, CancellaDeletesTheSelectedCodeAndTheNextMovesUpIntoItsPlace)
{
    ScanApart({"A", "B", "C"});
    // Selection 2, on B.
    traceability.SelectNext();
    traceability.Cancella();
    EXPECT_EQ(View().CodiciRintra,
              (std::vector<std::string>{"A / attesa scarico", "C / attesa scarico"}));
    // C moved up to index 1 and so takes selection 2.
    EXPECT_EQ(View().HighlightedLine, 1);
    traceability.Cancella();
    EXPECT_EQ(View().CodiciRintra, std::vector<std::string>{"A / attesa scarico"});
    EXPECT_EQ(View().HighlightedLine, -1) << "selection 2 now designates no code";
    // Selection 2 is past the only code left, so this Cancella deletes nothing.
    traceability.Cancella();
    EXPECT_EQ(traceability.List().Count(), 1);
}

TEST_F(TraceabilityTest, TheHundredAndFirstCodeIsRefusedWithAMessage)
{
    config.BarcodeDelay = 0;
    for (int code = 1; code <= kTraceabilityCapacity; ++code) {
        queue.push_back(std::to_string(code) + "\r");
    }
    traceability.TakeBinCodes();
    ASSERT_EQ(traceability.List().Count(), kTraceabilityCapacity);
    // No message while the list fills to exactly its capacity.
    EXPECT_TRUE(ui.Shown.empty());

    Scan("8000000000101");
    EXPECT_EQ(traceability.List().Count(), kTraceabilityCapacity);
    EXPECT_EQ(traceability.List().Bins.back().Code, "100\r") << "no code was dropped for it";
    EXPECT_EQ(ui.Shown, std::vector<std::string>{
                            "WARNING "_cp + "La lista dei cassoni è piena (100 codici): il codice "
                                            "8000000000101 non è registrato. Cancellare i codici "
                                            "dei cassoni non più in lavorazione."_cp});
    // Cancella deletes the selected code, which leaves one place free.
    traceability.Cancella();
    Scan("8000000000102");
    EXPECT_EQ(traceability.List().Bins.back().Code, "8000000000102\r") << "room again";
}

TEST_F(TraceabilityTest, TheWindowIsRedrawnOnlyWhenWhatItShowsChanged)
{
    // Of these 21 ticks only tick 1 refreshes, and it finds an empty memo.
    Ticks(21);
    EXPECT_EQ(ui.Redraws, 0) << "an empty memo refreshed is the same memo";
    Scan("A");
    EXPECT_EQ(ui.Redraws, 1);
    // Tick 22, the next refresh after the one at tick 1.
    Ticks(1);
    EXPECT_EQ(ui.Redraws, 2) << "99999 became attesa scarico";
    // Ticks 23 to 43 include the refresh at tick 43, which changes nothing shown.
    Ticks(21);
    EXPECT_EQ(ui.Redraws, 2);
}

}  // namespace
}  // namespace ortavel::testing
