// The steady clock of the link's deadlines, and its waits. The real one sleeps; the tests'
// virtual clock only moves time forward, so timing rules are checked exactly and fast.
#pragma once

#include <chrono>

namespace ortavel {

class LinkClock {
public:
    using Duration = std::chrono::microseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

    virtual ~LinkClock() = default;
    virtual TimePoint Now() const = 0;
    // Waits the given time without giving control to anything else of the program.
    virtual void Wait(Duration duration) = 0;
};

class SteadyLinkClock : public LinkClock {
public:
    TimePoint Now() const override;
    void Wait(Duration duration) override;
};

// One hundred-millionth of a day: the unit in which reply timeouts are counted.
constexpr LinkClock::Duration kReplyTimeoutUnit{864};

constexpr LinkClock::Duration ReplyTimeout(long long count) { return kReplyTimeoutUnit * count; }

// Two hundred-thousandths of a day: the wait for one echoed character or a whole echoed line.
constexpr LinkClock::Duration kEchoWait{1'728'000};

}  // namespace ortavel
