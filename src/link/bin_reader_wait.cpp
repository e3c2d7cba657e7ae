#include "link/bin_reader_wait.h"

namespace ortavel {

// End sets ended_ under the mutex and wakes every sleeper waiting on the one condition variable.
bool SteadyReaderWait::SleepUntil(Clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    // wait_until returns the predicate, true once ended, hence the negation.
    return !woken_.wait_until(lock, deadline, [this] { return ended_; });
}

void SteadyReaderWait::SleepUntilEnd()
{
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [this] { return ended_; });
}

void SteadyReaderWait::End()
{
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    woken_.notify_all();
}

}  // namespace ortavel
