/*
 * Keeps one slot per alarm condition and moves it through four states. Set raises or clears an
 * alarm, Acknowledge confirms it, and every transition goes through Change, which records an event
 * and tells the display. Standing lists the slots that are not Normal, ordered by when they were
 * raised; OldestUnacknowledged and AcknowledgeAll walk that order. The constructor stamps each
 * slot with the condition of its index, so Slot and State work only while the conditions number
 * from 0 within alarms_.
 */
#include "supervision/alarm_board.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "base/text.h"

namespace ortavel {

using namespace ortavel::literals;

namespace {

// The enumerator's value is the slot index. A value past the slots makes at() throw.
std::size_t IndexOf(AlarmCondition condition)
{
    return static_cast<std::size_t>(condition);
}

EventSeverity SeverityOf(AlarmChangeKind kind)
{
    // Only raising is logged as an alarm; acknowledging and clearing are logged as information.
    return kind == AlarmChangeKind::Raised ? EventSeverity::Alarm : EventSeverity::Info;
}

bool Earlier(const LocalDateTime& left, const LocalDateTime& right)
{
    // Compares field by field from the year down. Equal times are not earlier, so stable_sort
    // keeps their slot order.
    return std::tie(left.year, left.month, left.day, left.hour, left.minute, left.second) <
           std::tie(right.year, right.month, right.day, right.hour, right.minute, right.second);
}

}  // namespace

std::string AlarmText(AlarmCondition condition)
{
    switch (condition) {
        case AlarmCondition::UnitSilent:
            return "Centralina non risponde";
        case AlarmCondition::ColourUnreachable:
            // The only text with an accented letter, and so the only one given the _cp literal.
            return "Unità colore non raggiungibile"_cp;
        case AlarmCondition::ReaderUnplugged:
            return "Lettore cassoni scollegato";
        case AlarmCondition::FeedBlocked:
            return "Blocco alimentazione";
        case AlarmCondition::DiskAlmostFull:
            return "Disco quasi pieno";
        case AlarmCondition::CentralDatabaseUnreachable:
            return "Database centrale non raggiungibile";
    }
    // A value outside the enumerators gives empty text.
    return {};
}

std::string_view AlarmStateText(AlarmState state)
{
    switch (state) {
        case AlarmState::ActiveUnacknowledged:
            return "attivo";
        case AlarmState::ActiveAcknowledged:
            return "riconosciuto";
        case AlarmState::ClearedUnacknowledged:
            return "rientrato";
        // Normal, and any value outside the enumerators, reads "normale".
        case AlarmState::Normal:
            break;
    }
    return "normale";
}

std::string_view AlarmChangeText(AlarmChangeKind kind)
{
    switch (kind) {
        case AlarmChangeKind::Raised:
            return "attivo";
        case AlarmChangeKind::Acknowledged:
            return "riconosciuto";
        case AlarmChangeKind::Cleared:
            return "rientrato";
    }
    return {};
}

AlarmBoard::AlarmBoard(EventSink& events, AlarmDisplay& display, WallClock clock)
    : events_(events), display_(display), clock_(std::move(clock))
{
    for (std::size_t index = 0; index < alarms_.size(); ++index) {
        // Slot N holds condition N.
        alarms_[index].Condition = static_cast<AlarmCondition>(index);
    }
}

StandingAlarm& AlarmBoard::Slot(AlarmCondition condition)
{
    return alarms_.at(IndexOf(condition));
}

void AlarmBoard::Set(AlarmCondition condition, bool active)
{
    StandingAlarm& alarm = Slot(condition);
    if (active) {
        // An alarm that is already active, acknowledged or not, keeps its RaisedAt and records
        // nothing.
        if (alarm.State == AlarmState::Normal || alarm.State == AlarmState::ClearedUnacknowledged) {
            // Raised again before anyone saw it clear: it is a new outage, from now.
            alarm.RaisedAt = clock_();
            alarm.ClearedAt.reset();
            Change(alarm, AlarmChangeKind::Raised, AlarmState::ActiveUnacknowledged);
        }
        return;
    }
    // An unacknowledged alarm that clears waits for the operator. An acknowledged one returns
    // straight to Normal. One already cleared or Normal is left as it is.
    if (alarm.State == AlarmState::ActiveUnacknowledged) {
        alarm.ClearedAt = clock_();
        Change(alarm, AlarmChangeKind::Cleared, AlarmState::ClearedUnacknowledged);
    } else if (alarm.State == AlarmState::ActiveAcknowledged) {
        Change(alarm, AlarmChangeKind::Cleared, AlarmState::Normal);
    }
}

void AlarmBoard::Acknowledge(AlarmCondition condition)
{
    StandingAlarm& alarm = Slot(condition);
    if (alarm.State == AlarmState::ActiveUnacknowledged) {
        Change(alarm, AlarmChangeKind::Acknowledged, AlarmState::ActiveAcknowledged);
    } else if (alarm.State == AlarmState::ClearedUnacknowledged) {
        alarm.ClearedAt.reset();
        Change(alarm, AlarmChangeKind::Acknowledged, AlarmState::Normal);
    }
}

// The oldest first, as the operator reads them down the list.
void AlarmBoard::AcknowledgeAll()
{
    // Loops over a copy from Standing(), so the state changes made by Acknowledge do not disturb
    // the loop.
    for (const StandingAlarm& alarm : Standing()) {
        Acknowledge(alarm.Condition);
    }
}

AlarmState AlarmBoard::State(AlarmCondition condition) const
{
    return alarms_.at(IndexOf(condition)).State;
}

std::vector<StandingAlarm> AlarmBoard::Standing() const
{
    std::vector<StandingAlarm> standing;
    for (const StandingAlarm& alarm : alarms_) {
        if (alarm.State != AlarmState::Normal) {
            standing.push_back(alarm);
        }
    }
    // Alarms raised at the same second keep their slot order.
    std::stable_sort(standing.begin(), standing.end(),
                     [](const StandingAlarm& left, const StandingAlarm& right) {
                         return Earlier(left.RaisedAt, right.RaisedAt);
                     });
    return standing;
}

std::optional<StandingAlarm> AlarmBoard::OldestUnacknowledged() const
{
    for (const StandingAlarm& alarm : Standing()) {
        // Cleared but unacknowledged alarms count as waiting, just as active unacknowledged ones
        // do.
        if (alarm.State != AlarmState::ActiveAcknowledged) {
            return alarm;
        }
    }
    return std::nullopt;
}

void AlarmBoard::Change(StandingAlarm& alarm, AlarmChangeKind kind, AlarmState state)
{
    // The state is set first, so the event text and the display's notice both carry the new state.
    alarm.State = state;
    events_.Record(
        EventKind::Alarm, SeverityOf(kind),
        "Allarme " + std::string(AlarmChangeText(kind)) + ": " + AlarmText(alarm.Condition));
    display_.AlarmChanged({alarm.Condition, kind, state});
}

}  // namespace ortavel
