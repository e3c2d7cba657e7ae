/*
 * Turns each timer sample of the machine's conditions into change events and alarm states. For the
 * unit, and for the reader and colour unit while they are in use, `Sample` first runs `Follow`,
 * which records a lost or back event on each change after the first sighting. It then sets every
 * alarm on the board from this sample, so one that no longer holds is set false. The feed-blocked
 * alarm depends on state kept between samples: the time the block began.
 */
#include "workstation/condition_watch.h"

#include <string>

#include "base/text.h"

namespace ortavel {

using namespace literals;

ConditionWatch::ConditionWatch(EventSink& events, AlarmBoard& alarms)
    : events_(events), alarms_(alarms)
{
}

void ConditionWatch::Sample(const MachineConditions& conditions, Clock::time_point now)
{
    Follow(unit_, conditions.UnitOn, now, EventKind::Unit, "Centralina non risponde",
           "Centralina di nuovo in linea");
    if (conditions.ReaderInUse) {
        Follow(reader_, conditions.ReaderPresent, now, EventKind::Reader,
               "Lettore cassoni scollegato", "Lettore cassoni ricollegato");
    }
    if (conditions.ColourEnabled) {
        Follow(colour_, conditions.ColourReachable, now, EventKind::Colour,
               "Unità colore non raggiungibile"_cp, "Unità colore di nuovo in linea"_cp);
    }
    // Only the first blocked sample stamps the start, so later ones measure from it: blocked at 0
    // s, then sampled at 30 s and 61 s, the alarm rises at 61 s.
    if (conditions.FeedBlocked && !feedBlocked_) {
        feedBlockedSince_ = now;
    }
    feedBlocked_ = conditions.FeedBlocked;

    // A unit never seen since the start is not silent yet: it may still be switching on.
    alarms_.Set(AlarmCondition::UnitSilent, unit_.Seen && !conditions.UnitOn && conditions.LotOpen);
    alarms_.Set(AlarmCondition::ColourUnreachable,
                conditions.ColourEnabled && colour_.Seen && !conditions.ColourReachable);
    alarms_.Set(AlarmCondition::ReaderUnplugged,
                conditions.ReaderInUse && reader_.Seen && !conditions.ReaderPresent);
    alarms_.Set(AlarmCondition::FeedBlocked, conditions.UnitOn && conditions.LotOpen &&
                                                 feedBlocked_ &&
                                                 now - feedBlockedSince_ >= kFeedBlockedAlarmAfter);
    alarms_.Set(AlarmCondition::DiskAlmostFull, conditions.DiskAlmostFull);
    alarms_.Set(AlarmCondition::CentralDatabaseUnreachable, conditions.CentralDatabaseUnreachable);
}

void ConditionWatch::Follow(Presence& presence, bool up, Clock::time_point now, EventKind kind,
                            std::string_view lost, std::string_view back)
{
    // A first sighting records no event: there was no outage to report.
    if (!presence.Seen) {
        // Only what was there once can be lost.
        if (up) {
            presence = {true, true, now};
        }
        return;
    }
    if (up == presence.Up) {
        return;
    }
    if (up) {
        // Truncated to whole seconds.
        const auto gone = std::chrono::duration_cast<std::chrono::seconds>(now - presence.Since);
        // For example, back after 125 s gives "... dopo 2 min 5 s".
        events_.Record(kind, EventSeverity::Info, std::string(back) + " dopo " + OutageText(gone));
    } else {
        events_.Record(kind, EventSeverity::Warning, lost);
    }
    presence.Up = up;
    presence.Since = now;
}

std::string OutageText(std::chrono::seconds length)
{
    const long long seconds = length.count();
    if (seconds < 60) {
        return std::to_string(seconds) + " s";
    }
    if (seconds < 3600) {
        return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    }
    // Beyond an hour the seconds are dropped: 3725 s gives 1 h, 3725 / 60 % 60 = 2, so "1 h 2
    // min".
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

}  // namespace ortavel
