// The alarms of the workstation and their life cycle, as alarm-management practice has it: an
// alarm is raised active and not yet acknowledged; the operator acknowledges it and it stays
// until its condition clears, or its condition clears first and it stays until the operator
// acknowledges it. Whoever watches a condition (the loop, the colour unit, the reader, the disk,
// the central database) says whether it holds with Set; the operator acknowledges from the
// "Allarmi" list or the console. Every change of state is an event and a notice to the display.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/event_sink.h"
#include "platform/local_time.h"

namespace ortavel {

enum class AlarmCondition {
    UnitSilent,                  // the control unit does not answer while a lot is open
    ColourUnreachable,           // the colour unit, enabled, cannot be reached
    ReaderUnplugged,             // the bin reader's line is gone
    FeedBlocked,                 // the unit stopped the feed
    DiskAlmostFull,              // the working folder's disk
    CentralDatabaseUnreachable,  // the packhouse's database
};

inline constexpr std::size_t kAlarmConditionCount = 6;

// What the operator reads of the alarm (Windows-1252).
std::string AlarmText(AlarmCondition condition);

enum class AlarmState {
    Normal,  // nothing stands
    ActiveUnacknowledged,
    ActiveAcknowledged,
    ClearedUnacknowledged,
};

// The state as the "Allarmi" list shows it.
std::string_view AlarmStateText(AlarmState state);

enum class AlarmChangeKind { Raised, Acknowledged, Cleared };

// The word of a change, as its event and the console's ALARM line write it.
std::string_view AlarmChangeText(AlarmChangeKind kind);

struct StandingAlarm {
    AlarmCondition Condition = AlarmCondition::UnitSilent;
    AlarmState State = AlarmState::Normal;
    LocalDateTime RaisedAt;
    std::optional<LocalDateTime> ClearedAt;  // while cleared and not yet acknowledged
};

struct AlarmChange {
    AlarmCondition Condition = AlarmCondition::UnitSilent;
    AlarmChangeKind Kind = AlarmChangeKind::Raised;
    AlarmState State = AlarmState::Normal;  // the state it leads to
};

// Who shows the alarms: the workstation's banner and beep, the console's lines.
class AlarmDisplay {
public:
    virtual void AlarmChanged(const AlarmChange& change) = 0;

protected:
    ~AlarmDisplay() = default;
};

class AlarmBoard {
public:
    AlarmBoard(EventSink& events, AlarmDisplay& display, WallClock clock);

    // Whether the condition holds now; saying again what stands changes nothing.
    void Set(AlarmCondition condition, bool active);
    // The operator saw the alarm; nothing happens to one not waiting for it.
    void Acknowledge(AlarmCondition condition);
    void AcknowledgeAll();

    AlarmState State(AlarmCondition condition) const;
    // The alarms not yet gone, the oldest raised first.
    std::vector<StandingAlarm> Standing() const;
    // The oldest alarm the operator has not acknowledged, if any stands.
    std::optional<StandingAlarm> OldestUnacknowledged() const;

private:
    StandingAlarm& Slot(AlarmCondition condition);
    void Change(StandingAlarm& alarm, AlarmChangeKind kind, AlarmState state);

    EventSink& events_;
    AlarmDisplay& display_;
    WallClock clock_;
    std::array<StandingAlarm, kAlarmConditionCount> alarms_{};
};

}  // namespace ortavel
