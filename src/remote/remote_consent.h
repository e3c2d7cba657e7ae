// The operator's consent to remote assistance. Where the installation asks for it, the remote
// technician logs in only while the operator has switched it on from the menu; it lasts an
// hour at most, so a consent forgotten at the end of a job does not leave the machine open.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "link/link_clock.h"
#include "operator/event_sink.h"
#include "platform/local_time.h"

namespace ortavel {

constexpr LinkClock::Duration kRemoteConsentLength = std::chrono::minutes(60);

class RemoteConsent {
public:
    // Switching on and off, and the end of the hour, are events.
    explicit RemoteConsent(EventSink& events) : events_(events) {}

    // On for an hour from now (the steady time, which no change of the wall clock moves); the
    // wall clock's time names the end to the operator. Switching on while on starts a new hour.
    void SwitchOn(LinkClock::TimePoint now, const LocalDateTime& wallNow);
    // Off at once; nothing happens when it is off already.
    void SwitchOff();
    // Switched on and not yet ended, by the operator or by EndIfDue.
    bool On() const { return endsAt_.has_value(); }
    // Whether a technician may be logged in now.
    bool Allows(LinkClock::TimePoint now) const { return endsAt_ && now < *endsAt_; }
    // Switches it off when its hour is over; true when it ended just now.
    bool EndIfDue(LinkClock::TimePoint now);
    // "Assistenza remota attiva fino alle 11:32"; empty while off.
    std::string StatusText() const;

private:
    EventSink& events_;
    std::optional<LinkClock::TimePoint> endsAt_;
    std::string endText_;  // "11:32"
};

}  // namespace ortavel
