// The totals that follow the grading by themselves: what goes out on the wire between the
// polls, when nothing does, and when the figures go on show.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/formats.h"
#include "config/platform_settings.h"
#include "supervision/production_display.h"
#include "supervision/test_screen_scope.h"
#include "test_supervision_loop_fixture.h"

namespace ortavel {
namespace {

using testing::ShortStatus;
using testing::SupervisionLoopTest;

// "V" + class + "2" reply: calibre n weighs n × factor grams, exit e holds e pieces.
std::string TotalsReply(int factor)
{
    std::string reply;
    for (int calibre = 1; calibre <= 13; ++calibre) {
        reply += ZeroFilledNumber(calibre <= 12 ? calibre * factor : 0, 8);
    }
    for (int exit = 1; exit <= 30; ++exit) {
        reply += ZeroFilledNumber(exit, 8);
    }
    return reply + "\r";
}

std::string ClassRequest(int classIndex)
{
    return "V" + std::to_string(classIndex) + "2\r";
}

// What the totals show: the production display's refreshes and the measure's texts.
class RecordingViews : public LotTotalsPorts {
public:
    int ProductionShown = 0;
    std::vector<std::string> HourlyProduction;

    void ShowProduction() override { ++ProductionShown; }
    void ShowHourlyProduction(const std::string& text) override
    {
        HourlyProduction.push_back(text);
    }
    void ShowCost(const std::string&) override {}
};

class AutomaticTotalsTest : public SupervisionLoopTest {
protected:
    AutomaticTotalsTest()
    {
        Settled();
        Config.ColourEnabled = true;
        Totals = &LotTotals;
        PollDueAtNextPass();
    }

    // The passes of as many polls, the unit answering each in the state given and the class
    // requests with counters of the factor given (those of a round already answered first);
    // what went out meanwhile.
    std::string Polls(int count, std::string_view state = "4", int factor = 1000)
    {
        std::string written;
        for (int poll = 0; poll < count; ++poll) {
            Line->Answer("A\r", ShortStatus(state));
            if (answered_.empty()) {
                for (int classIndex = 0; classIndex < kDisplayedClasses; ++classIndex) {
                    answered_.insert(classIndex);
                    Line->Answer(ClassRequest(classIndex), TotalsReply(factor));
                }
            }
            for (int pass = 0; pass < kPassesPerPoll; ++pass) {
                Loop.Pass();
            }
            const std::string fresh = NewlyWritten();
            for (int classIndex = 0; classIndex < kDisplayedClasses; ++classIndex) {
                if (fresh.find(ClassRequest(classIndex)) != std::string::npos) {
                    answered_.erase(classIndex);
                }
            }
            written += fresh;
        }
        return written;
    }
    void SecondsLater(int seconds)
    {
        Now = DateTimeFromMinutes(MinutesSinceEpoch(Now) + seconds / 60.0);
    }

    PlatformSettings Platform;
    ProductionTotals Counters;
    ProductionMeasure Measure;
    LocalDateTime Now{2026, 3, 14, 9, 0, 0};
    RecordingViews Views;
    ortavel::LotTotals LotTotals{State,       Config,   Platform, Counters,
                                 Measure,     Operator, UnitLink, [this] { return Now; },
                                 [](auto) {}, Views};

private:
    std::set<int> answered_;  // classes with a reply waiting on the line
};

TEST_F(AutomaticTotalsTest, WithZeroTheWireCarriesThePollsAlone)
{
    Platform.TotalsRefreshSeconds = 0;
    EXPECT_EQ(Polls(6), "A\rA\rA\rA\rA\rA\r");
    SecondsLater(3600);
    EXPECT_EQ(Polls(2), "A\rA\r");
    EXPECT_EQ(Views.ProductionShown, 0);
}

// One class on the pass after each poll, so a poll never waits for more than that exchange;
// the round starts again only when its interval has gone by.
TEST_F(AutomaticTotalsTest, OneClassBetweenTwoPollsAndARoundEveryInterval)
{
    Platform.TotalsRefreshSeconds = 30;
    EXPECT_EQ(Polls(6), "A\rV02\rA\rV12\rA\rV22\rA\rV32\rA\rA\r");
    SecondsLater(29);
    EXPECT_EQ(Polls(2), "A\rA\r");
    SecondsLater(1);
    EXPECT_EQ(Polls(2), "A\rV02\rA\rV12\r");
}

// The figures change together once the round's last class is in, with the production measure,
// as "&Totali" would leave them.
TEST_F(AutomaticTotalsTest, TheRoundGoesOnShowWholeWithTheMeasure)
{
    Platform.TotalsRefreshSeconds = 30;
    Polls(3);
    EXPECT_EQ(Views.ProductionShown, 0);
    EXPECT_EQ(Counters.TotalWeight, 0);

    Polls(1);
    EXPECT_EQ(Views.ProductionShown, 1);
    EXPECT_EQ(Counters.TotalWeight, 4 * 78000);
    EXPECT_EQ(Counters.TotalPieces, 4 * 465);
    EXPECT_EQ(Counters.CalibreWeights[3][11], 12000);
    EXPECT_EQ(Counters.OverallWeight, 4 * 78000);
    EXPECT_EQ(Measure.CurrentWeight, 4 * 78000);
    EXPECT_EQ(Views.HourlyProduction.size(), 1U);

    SecondsLater(30);
    Polls(4, "4", 2000);
    EXPECT_EQ(Views.ProductionShown, 2);
    EXPECT_EQ(Counters.TotalWeight, 4 * 156000);
    EXPECT_EQ(Measure.CurrentWeight, 4 * 156000);
}

// A class that does not answer drops its round: nothing half read goes on show, and the unit
// is not asked again before the interval.
TEST_F(AutomaticTotalsTest, AClassThatDoesNotAnswerDropsTheRound)
{
    Platform.TotalsRefreshSeconds = 30;
    EXPECT_EQ(Polls(1), "A\rV02\r");
    Line->Answer("A\r", ShortStatus("4"));
    Loop.Pass();
    // The unit falls silent for the request of the second class.
    SwitchUnitOff();
    Loop.Pass();
    Line->DefaultEcho = testing::Echo::Same();
    Line->CarriageReturnEcho = testing::Echo::Same();
    for (int pass = 2; pass < kPassesPerPoll; ++pass) {
        Loop.Pass();
    }
    EXPECT_EQ(NewlyWritten().substr(0, 3), "A\rV");
    EXPECT_EQ(Polls(2), "A\rA\r");
    EXPECT_EQ(Views.ProductionShown, 0);
    EXPECT_EQ(Counters.TotalWeight, 0);
}

enum class Meanwhile { Nothing, Download, TestView, RemoteTestOnScreenZero };

struct QuietCase {
    const char* state;  // the unit's state letter in the status replies
    Meanwhile meanwhile;
    const char* written;
};

class AutomaticTotalsQuiet : public AutomaticTotalsTest,
                             public ::testing::WithParamInterface<QuietCase> {};

// Nothing is read by itself while the unit does not grade, a download runs or a test holds the
// unit.
TEST_P(AutomaticTotalsQuiet, NothingIsRead)
{
    const QuietCase& quiet = GetParam();
    Platform.TotalsRefreshSeconds = 30;
    switch (quiet.meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::Download:
            Transfer = true;
            break;
        case Meanwhile::TestView:
            State.Tests.BeginTest(1, {});
            break;
        case Meanwhile::RemoteTestOnScreenZero:
            // The technician's load-cell test on a unit it found off: the polls go on.
            State.Tests.BeginRemoteTest(RemoteTestMode::LoadCells, 0, false, {});
            break;
    }
    EXPECT_EQ(Polls(3, quiet.state), quiet.written);
    EXPECT_EQ(Views.ProductionShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, AutomaticTotalsQuiet,
                         ::testing::Values(QuietCase{"1", Meanwhile::Nothing, "A\rA\rA\r"},
                                           QuietCase{"3", Meanwhile::Nothing, "A\rA\rA\r"},
                                           QuietCase{"4", Meanwhile::Download, ""},
                                           QuietCase{"4", Meanwhile::TestView, ""},
                                           QuietCase{"4", Meanwhile::RemoteTestOnScreenZero,
                                                     "A\rA\rA\r"}));

// The end of a lot reads the totals itself; the rounds go on after it.
TEST_F(AutomaticTotalsTest, NothingIsReadWhileALotIsClosing)
{
    Platform.TotalsRefreshSeconds = 30;
    {
        const LotRecord::ClosingHold closing(State.Lot);
        EXPECT_EQ(Polls(2), "A\rA\r");
    }
    EXPECT_EQ(Polls(1), "A\rV02\r");
}

}  // namespace
}  // namespace ortavel
