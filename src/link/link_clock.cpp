/*
 * Now truncates std::chrono::steady_clock to microseconds; Wait blocks the calling thread and
 * returns at once for zero or negative durations.
 */
#include "link/link_clock.h"

#include <thread>

namespace ortavel {

LinkClock::TimePoint SteadyLinkClock::Now() const
{
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

void SteadyLinkClock::Wait(Duration duration)
{
    if (duration > Duration::zero()) {
        std::this_thread::sleep_for(duration);
    }
}

}  // namespace ortavel
