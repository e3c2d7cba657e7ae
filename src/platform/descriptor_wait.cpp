#include "platform/descriptor_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace ortavel {
namespace {

// Milliseconds left until the deadline, rounded up: a gap of a fraction of a millisecond must
// become a 1 ms poll, never a 0 ms one that returns at once and makes the caller spin.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return 0;
    }
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(milliseconds, INT_MAX));
}

// One descriptor, one kind of readiness. A signal only interrupts the sleep: the time left is
// taken again from the deadline. Once the deadline has passed the descriptor is still looked
// at once, so what is already there is never missed.
bool PollUntil(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    constexpr short kTrouble = POLLHUP | POLLERR | POLLNVAL;
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) {
            return (entry.revents & (events | kTrouble)) != 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

class PollDescriptorWaiter final : public DescriptorWaiter {
public:
    bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) override
    {
        return PollUntil(fd, POLLIN, deadline);
    }
};

}  // namespace

DescriptorWaiter& PollWaiter()
{
    static PollDescriptorWaiter waiter;
    return waiter;
}

bool PollWritable(int fd, std::chrono::steady_clock::time_point deadline)
{
    return PollUntil(fd, POLLOUT, deadline);
}

}  // namespace ortavel
