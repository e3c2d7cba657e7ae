/*
 * Tests the alarm board's life cycle and what each change produces. Fakes record every event the
 * board sends to its sink and every change it reports to its display. The board reads the time
 * through a lambda over the fixture's now_, so At() sets the times stored on raised and cleared
 * alarms. A table runs each state against each step on one condition. The remaining tests cover
 * event texts, the standing list with its times and order, acknowledging all, and the banner built
 * from the board.
 */
#include "supervision/alarm_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "supervision/alarm_banner.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;

struct RecordedEvent {
    EventKind Kind;
    EventSeverity Severity;
    std::string Text;
    // Defaulted equality, so the whole event vector is compared at once.
    bool operator==(const RecordedEvent&) const = default;
};

class RecordingSink : public EventSink {
public:
    void Record(EventKind kind, EventSeverity severity, std::string_view text) override
    {
        // Copies the text, since the view may not outlive the call.
        Events.push_back({kind, severity, std::string(text)});
    }
    std::vector<RecordedEvent> Events;
};

class RecordingDisplay : public AlarmDisplay {
public:
    void AlarmChanged(const AlarmChange& change) override { Changes.push_back(change); }
    std::vector<AlarmChange> Changes;
};

class AlarmBoardTest : public ::testing::Test {
protected:
    void At(int hour, int minute) { now_ = {2024, 5, 6, hour, minute, 0}; }

    RecordingSink sink_;
    RecordingDisplay display_;
    LocalDateTime now_{2024, 5, 6, 8, 0, 0};
    // Declared after the sink, display and now_, so all three exist when the board is built. The
    // lambda reads now_ at each call, so later At() calls take effect.
    AlarmBoard board_{sink_, display_, [this] { return now_; }};
};

enum class Step { Raise, Clear, Acknowledge, AcknowledgeAll };

struct Transition {
    const char* Name;
    std::vector<Step> Before;  // brings the alarm to the state the step starts from
    Step Act;
    AlarmState After;
    // Holds the kind of the one change expected from the step.
    std::optional<AlarmChangeKind> Change;  // none: the step changes nothing
};

void Apply(AlarmBoard& board, Step step)
{
    // Every step acts on one condition, so the states of different rows stay comparable.
    constexpr AlarmCondition kCondition = AlarmCondition::ReaderUnplugged;
    switch (step) {
        case Step::Raise:
            board.Set(kCondition, true);
            break;
        case Step::Clear:
            board.Set(kCondition, false);
            break;
        case Step::Acknowledge:
            board.Acknowledge(kCondition);
            break;
        case Step::AcknowledgeAll:
            board.AcknowledgeAll();
            break;
    }
}

TEST_F(AlarmBoardTest, EveryStateAnswersEveryStepAsTheLifeCycleHasIt)
{
    using enum Step;
    using enum AlarmState;
    using K = AlarmChangeKind;
    // The table covers each of the four states (normal, active, acknowledged, cleared) against
    // each step. Raising an active alarm changes nothing; clearing an acknowledged one takes it
    // straight to Normal.
    const std::vector<Transition> table{
        {"normal, raised", {}, Raise, ActiveUnacknowledged, K::Raised},
        {"normal, cleared", {}, Clear, Normal, std::nullopt},
        {"normal, acknowledged", {}, Acknowledge, Normal, std::nullopt},
        {"active, raised again", {Raise}, Raise, ActiveUnacknowledged, std::nullopt},
        {"active, acknowledged", {Raise}, Acknowledge, ActiveAcknowledged, K::Acknowledged},
        {"active, all acknowledged", {Raise}, AcknowledgeAll, ActiveAcknowledged, K::Acknowledged},
        {"active, cleared", {Raise}, Clear, ClearedUnacknowledged, K::Cleared},
        {"acknowledged, cleared", {Raise, Acknowledge}, Clear, Normal, K::Cleared},
        {"acknowledged, raised again",
         {Raise, Acknowledge},
         Raise,
         ActiveAcknowledged,
         std::nullopt},
        {"acknowledged, acknowledged again",
         {Raise, Acknowledge},
         Acknowledge,
         ActiveAcknowledged,
         std::nullopt},
        {"cleared, acknowledged", {Raise, Clear}, Acknowledge, Normal, K::Acknowledged},
        {"cleared, all acknowledged", {Raise, Clear}, AcknowledgeAll, Normal, K::Acknowledged},
        {"cleared, raised again", {Raise, Clear}, Raise, ActiveUnacknowledged, K::Raised},
        {"cleared, cleared again", {Raise, Clear}, Clear, ClearedUnacknowledged, std::nullopt},
    };
    for (const Transition& transition : table) {
        SCOPED_TRACE(transition.Name);
        RecordingSink sink;
        RecordingDisplay display;
        // A new board per row, so one row's steps cannot carry over into the next; it still takes
        // the fixture's clock.
        AlarmBoard board(sink, display, [this] { return now_; });
        for (Step step : transition.Before) {
            Apply(board, step);
        }
        // Counts the changes made by the Before steps, so only those of the step under test are
        // compared.
        const std::size_t changesBefore = display.Changes.size();
        Apply(board, transition.Act);
        EXPECT_EQ(board.State(AlarmCondition::ReaderUnplugged), transition.After);
        const std::vector<AlarmChange> changes(display.Changes.begin() + changesBefore,
                                               display.Changes.end());
        if (!transition.Change) {
            EXPECT_TRUE(changes.empty());
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Kind, *transition.Change);
        EXPECT_EQ(changes[0].State, transition.After);
        EXPECT_EQ(changes[0].Condition, AlarmCondition::ReaderUnplugged);
        // Each display change also went to the sink as one event.
        EXPECT_EQ(sink.Events.size(), display.Changes.size());
    }
}

TEST_F(AlarmBoardTest, EachChangeIsAnAlarmEventWithTheAlarmsText)
{
    board_.Set(AlarmCondition::ColourUnreachable, true);
    board_.Acknowledge(AlarmCondition::ColourUnreachable);
    board_.Set(AlarmCondition::ColourUnreachable, false);
    const std::string text = "Unità colore non raggiungibile"_cp;
    const std::vector<RecordedEvent> expected{
        {EventKind::Alarm, EventSeverity::Alarm, "Allarme attivo: " + text},
        {EventKind::Alarm, EventSeverity::Info, "Allarme riconosciuto: " + text},
        {EventKind::Alarm, EventSeverity::Info, "Allarme rientrato: " + text},
    };
    // Raising logs at Alarm severity; acknowledging and clearing log at Info.
    EXPECT_EQ(sink_.Events, expected);
}

TEST_F(AlarmBoardTest, StandingAlarmsKeepTheirTimesOldestFirst)
{
    At(9, 15);
    board_.Set(AlarmCondition::DiskAlmostFull, true);
    At(9, 20);
    board_.Set(AlarmCondition::UnitSilent, true);
    At(9, 30);
    board_.Set(AlarmCondition::DiskAlmostFull, false);

    // DiskAlmostFull is cleared but not acknowledged, so it still stands with both times; the list
    // runs oldest first.
    const std::vector<StandingAlarm> standing = board_.Standing();
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(standing[0].Condition, AlarmCondition::DiskAlmostFull);
    EXPECT_EQ(standing[0].RaisedAt.minute, 15);
    ASSERT_TRUE(standing[0].ClearedAt);
    EXPECT_EQ(standing[0].ClearedAt->minute, 30);
    EXPECT_EQ(standing[1].Condition, AlarmCondition::UnitSilent);
    EXPECT_FALSE(standing[1].ClearedAt);

    // Raised again before the operator saw it clear: a new outage, from the new time.
    At(9, 40);
    // Raised again from the cleared state, it moves to the end of the list with the new time and
    // no clear time.
    board_.Set(AlarmCondition::DiskAlmostFull, true);
    EXPECT_EQ(board_.Standing().back().Condition, AlarmCondition::DiskAlmostFull);
    EXPECT_FALSE(board_.Standing().back().ClearedAt);
}

TEST_F(AlarmBoardTest, AcknowledgeAllLeavesNothingWaitingAndKeepsWhatStillHolds)
{
    board_.Set(AlarmCondition::UnitSilent, true);
    board_.Set(AlarmCondition::FeedBlocked, true);
    board_.Set(AlarmCondition::FeedBlocked, false);
    // UnitSilent still holds and stays, acknowledged; FeedBlocked had cleared, so acknowledging it
    // returns it to Normal and it leaves the list.
    board_.AcknowledgeAll();
    EXPECT_FALSE(board_.OldestUnacknowledged());
    ASSERT_EQ(board_.Standing().size(), 1u);
    EXPECT_EQ(board_.Standing()[0].State, AlarmState::ActiveAcknowledged);
}

TEST_F(AlarmBoardTest, BannerShowsTheOldestUnacknowledgedAndHowManyMoreStand)
{
    EXPECT_FALSE(BannerOf(board_).Shown());

    At(7, 5);
    board_.Set(AlarmCondition::UnitSilent, true);
    At(7, 9);
    board_.Set(AlarmCondition::ReaderUnplugged, true);
    board_.Set(AlarmCondition::CentralDatabaseUnreachable, true);
    // Shows the oldest unacknowledged alarm with its raise time; "+2" counts the two other
    // standing alarms. The last field is true while the condition still holds.
    EXPECT_EQ(BannerOf(board_), (AlarmBanner{"Centralina non risponde (da 07:05)", "+2", true}));

    // Cleared: it still waits for the operator, in grey.
    board_.Set(AlarmCondition::UnitSilent, false);
    EXPECT_EQ(BannerOf(board_), (AlarmBanner{"Centralina non risponde (da 07:05)", "+2", false}));

    // Once seen, the next one waiting shows; the acknowledged ones still count.
    board_.Acknowledge(AlarmCondition::UnitSilent);
    board_.Acknowledge(AlarmCondition::ReaderUnplugged);
    // UnitSilent, cleared and now acknowledged, is gone. ReaderUnplugged is acknowledged but still
    // holds, so it counts in "+1". The banner moves to the next alarm waiting, raised at 07:09.
    EXPECT_EQ(BannerOf(board_),
              (AlarmBanner{"Database centrale non raggiungibile (da 07:09)", "+1", true}));

    board_.Acknowledge(AlarmCondition::CentralDatabaseUnreachable);
    // Nothing waits any longer, so the banner hides even though two acknowledged alarms still
    // stand.
    EXPECT_FALSE(BannerOf(board_).Shown());
}

}  // namespace
}  // namespace ortavel
