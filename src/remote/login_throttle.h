// Wrong greetings, by the address they come from: an address whose connection used up its
// attempts waits before it is served again, longer each time, and the log gets one line a
// minute for an address that keeps trying instead of one per attempt.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "link/link_clock.h"
#include "operator/event_sink.h"

namespace ortavel {

class EventLog;

// Wrong greetings one connection may send; the next closes it.
constexpr int kMostLoginFailures = 3;
// The first wait of an address, doubled at each further connection closed for wrong greetings
// up to the longest.
constexpr LinkClock::Duration kFirstLoginWait = std::chrono::seconds(10);
constexpr LinkClock::Duration kLongestLoginWait = std::chrono::minutes(5);
// The log's lines for one address come at most this often.
constexpr LinkClock::Duration kRefusalReportPeriod = std::chrono::minutes(1);
// An address that has been quiet this long is forgotten, its waits start again from the first.
constexpr LinkClock::Duration kLoginMemory = std::chrono::minutes(10);

// "address" of a peer's "address:port".
std::string_view PeerAddress(std::string_view peer);

class LoginThrottle {
public:
    // Refusals go to the log and the events alike, first one by one, then counted.
    LoginThrottle(const EventLog& log, EventSink& events, const LinkClock& clock)
        : log_(log), events_(events), clock_(clock)
    {
    }

    // The address waits: its attempts are not served.
    bool Waiting(std::string_view address) const;
    // An attempt from the peer refused, a wrong greeting or one made while its address waits.
    // The first of a period is logged with the peer, the rest are counted for the period's end.
    void Refused(std::string_view peer);
    // A connection from the address used up its attempts: the address waits.
    void MakeWait(std::string_view address);
    // A login from the address: it starts afresh.
    void LoggedIn(std::string_view address);
    // Writes the counts of the periods that ended and forgets the quiet addresses.
    void Tick();

private:
    struct Address {
        LinkClock::TimePoint WaitsUntil{};
        LinkClock::Duration NextWait = kFirstLoginWait;
        LinkClock::TimePoint LastSeen{};
        // A period of reports runs from the first refusal logged.
        bool Reporting = false;
        LinkClock::TimePoint ReportedAt{};
        int Unreported = 0;
    };

    void Report(const std::string& name, Address& address);

    const EventLog& log_;
    EventSink& events_;
    const LinkClock& clock_;
    std::map<std::string, Address, std::less<>> addresses_;
};

}  // namespace ortavel
