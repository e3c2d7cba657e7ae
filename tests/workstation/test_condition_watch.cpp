#include "workstation/condition_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/recording_events.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class NoDisplay final : public AlarmDisplay {
public:
    void AlarmChanged(const AlarmChange&) override {}
};

class ConditionWatchTest : public ::testing::Test {
protected:
    testing::RecordingEvents events;
    NoDisplay display;
    AlarmBoard alarms{events, display, [] { return LocalDateTime{2026, 12, 14, 10, 0, 0}; }};
    ConditionWatch watch{events, alarms};
    ConditionWatch::Clock::time_point start{};

    std::vector<std::string> Events(std::string_view kind) const
    {
        std::vector<std::string> chosen;
        for (const std::string& line : events.Lines) {
            if (line.starts_with(kind)) {
                chosen.push_back(line);
            }
        }
        return chosen;
    }
};

// The unit lost during a lot is an event and an alarm; found again, an event with how long it
// was gone, and the alarm clears (to wait for the operator's acknowledgement).
TEST_F(ConditionWatchTest, TheUnitLostDuringALotAndFoundAgain)
{
    MachineConditions machine{.UnitOn = true, .LotOpen = true};
    watch.Sample(machine, start);
    machine.UnitOn = false;
    watch.Sample(machine, start + 10s);
    EXPECT_EQ(alarms.State(AlarmCondition::UnitSilent), AlarmState::ActiveUnacknowledged);
    machine.UnitOn = true;
    watch.Sample(machine, start + 135s);

    EXPECT_THAT(Events("centralina"), ElementsAre("centralina avviso Centralina non risponde",
                                                  "centralina info Centralina di nuovo in "
                                                  "linea dopo 2 min 5 s"));
    EXPECT_EQ(alarms.State(AlarmCondition::UnitSilent), AlarmState::ClearedUnacknowledged);
}

// What was never there is not lost: a unit silent from the start, a reader or colour unit not
// in use raise nothing; a feed blocked only for a short stop is no alarm.
TEST_F(ConditionWatchTest, WhatWasNeverThereOrStoodBrieflyRaisesNothing)
{
    MachineConditions machine{.UnitOn = false, .LotOpen = true};
    watch.Sample(machine, start);
    watch.Sample(machine, start + 60s);
    machine.UnitOn = true;
    machine.FeedBlocked = true;
    watch.Sample(machine, start + 61s);
    watch.Sample(machine, start + 61s + ConditionWatch::kFeedBlockedAlarmAfter - 1s);
    EXPECT_TRUE(events.Lines.empty()) << events.Lines.front();

    watch.Sample(machine, start + 61s + ConditionWatch::kFeedBlockedAlarmAfter);
    EXPECT_EQ(alarms.State(AlarmCondition::FeedBlocked), AlarmState::ActiveUnacknowledged);
}

TEST_F(ConditionWatchTest, TheReaderUnpluggedAndBack)
{
    MachineConditions machine{.UnitOn = true, .ReaderInUse = true, .ReaderPresent = true};
    watch.Sample(machine, start);
    machine.ReaderPresent = false;
    watch.Sample(machine, start + 1s);
    EXPECT_EQ(alarms.State(AlarmCondition::ReaderUnplugged), AlarmState::ActiveUnacknowledged);
    machine.ReaderPresent = true;
    watch.Sample(machine, start + 46s);
    EXPECT_THAT(Events("lettore"), ElementsAre("lettore avviso Lettore cassoni scollegato",
                                               "lettore info Lettore cassoni ricollegato dopo "
                                               "45 s"));
}

TEST(OutageTextTest, SecondsMinutesAndHours)
{
    EXPECT_EQ(OutageText(std::chrono::seconds(45)), "45 s");
    EXPECT_EQ(OutageText(std::chrono::seconds(125)), "2 min 5 s");
    EXPECT_EQ(OutageText(std::chrono::seconds(3780)), "1 h 3 min");
}

}  // namespace
}  // namespace ortavel
