// The machine's conditions as the workstation samples them from its timer, turned into the
// events of their changes (the unit, the bin reader and the colour unit lost and back, with how
// long they were gone) and into the alarms they stand for.
#pragma once

#include <chrono>
#include <string_view>

#include "operator/event_sink.h"
#include "supervision/alarm_board.h"

namespace ortavel {

struct MachineConditions {
    bool UnitOn = false;
    bool LotOpen = false;
    bool ColourEnabled = false;
    bool ColourReachable = false;
    bool ReaderInUse = false;  // a reader's port was opened at start-up
    bool ReaderPresent = false;
    bool FeedBlocked = false;
    bool DiskAlmostFull = false;
    bool CentralDatabaseUnreachable = false;
};

class ConditionWatch {
public:
    using Clock = std::chrono::steady_clock;
    // A feed that stands blocked this long is an alarm; a short stop of the machine is not.
    static constexpr std::chrono::seconds kFeedBlockedAlarmAfter{60};

    ConditionWatch(EventSink& events, AlarmBoard& alarms);

    void Sample(const MachineConditions& conditions, Clock::time_point now);

private:
    // A device that was there once: its losses and returns are events, the return with the time
    // it was gone.
    struct Presence {
        bool Seen = false;
        bool Up = false;
        Clock::time_point Since{};
    };
    void Follow(Presence& presence, bool up, Clock::time_point now, EventKind kind,
                std::string_view lost, std::string_view back);

    EventSink& events_;
    AlarmBoard& alarms_;
    Presence unit_;
    Presence reader_;
    Presence colour_;
    bool feedBlocked_ = false;
    Clock::time_point feedBlockedSince_{};
};

// "45 s", "2 min 5 s", "1 h 3 min".
std::string OutageText(std::chrono::seconds length);

}  // namespace ortavel
