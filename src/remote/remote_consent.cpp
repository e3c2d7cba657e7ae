/*
 * Holds the consent's end as a steady-clock time point, and beside it the wall-clock "hh:mm" that
 * is shown to the operator. Switching on, switching off and reaching the end of the hour each
 * record one Info event.
 */
#include "remote/remote_consent.h"

#include <cstdio>

namespace ortavel {
namespace {

// "hh:mm" of the wall clock's time an hour on.
std::string EndOfHour(const LocalDateTime& wallNow)
{
    // The length is rounded down to whole minutes and added to the wall time's minute count: 10:32
    // plus 60 gives 11:32.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(kRemoteConsentLength);
    const LocalDateTime end =
        DateTimeFromMinutes(MinutesSinceEpoch(wallNow) + static_cast<double>(minutes.count()));
    // Eight characters hold "hh:mm" and its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", end.hour, end.minute);
    return text;
}

}  // namespace

void RemoteConsent::SwitchOn(LinkClock::TimePoint now, const LocalDateTime& wallNow)
{
    endsAt_ = now + kRemoteConsentLength;
    endText_ = EndOfHour(wallNow);
    events_.Record(EventKind::Remote, EventSeverity::Info,
                   "Assistenza remota attivata fino alle " + endText_);
}

void RemoteConsent::SwitchOff()
{
    // Returning here keeps a second switch-off from recording a second event.
    if (!endsAt_) {
        return;
    }
    endsAt_.reset();
    events_.Record(EventKind::Remote, EventSeverity::Info, "Assistenza remota disattivata");
}

bool RemoteConsent::EndIfDue(LinkClock::TimePoint now)
{
    // The consent ends at now equal to endsAt_, the same point at which Allows turns false.
    if (!endsAt_ || now < *endsAt_) {
        return false;
    }
    endsAt_.reset();
    events_.Record(EventKind::Remote, EventSeverity::Info,
                   "Assistenza remota terminata dopo un'ora");
    return true;
}

std::string RemoteConsent::StatusText() const
{
    return endsAt_ ? "Assistenza remota attiva fino alle " + endText_ : std::string();
}

}  // namespace ortavel
