#include "workstation/ui/qt_descriptor_waiter.h"

#include <poll.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "operator/entry_gate.h"

namespace ortavel {

namespace {

using Clock = std::chrono::steady_clock;

// One look at the descriptor, without waiting. A hang-up or an error counts as readable, so
// that the caller's read meets it and reports it.
bool ReadableNow(int fd)
{
    if (fd < 0) {
        return false;
    }
    constexpr short kReadableOrTrouble = POLLIN | POLLHUP | POLLERR | POLLNVAL;
    pollfd entry{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & kReadableOrTrouble) != 0;
}

// Rounded up and at least 1: a timer of 0 ms would fire at once and make the wait spin until
// the deadline.
int TimerMilliseconds(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 1, INT_MAX));
}

}  // namespace

QtDescriptorWaiter::QtDescriptorWaiter(EntryGate& gate, QObject* parent)
    : QObject(parent), gate_(gate)
{
    gate_.SetDrainScheduler([this] { ScheduleDrain(); });
}

QtDescriptorWaiter::~QtDescriptorWaiter()
{
    gate_.SetDrainScheduler({});
}

bool QtDescriptorWaiter::WaitReadable(int fd, Clock::time_point deadline)
{
    if (QThread::currentThread() != thread()) {
        return PollWaiter().WaitReadable(fd, deadline);
    }
    // What is already there needs no loop, and a deadline already passed gets this one look.
    // A notifier may also wake the loop for a byte that someone else has read since: the look
    // after each round tells.
    for (;;) {
        if (ReadableNow(fd)) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        if (RunNestedLoop(fd, deadline) == WaitEnd::LoopEnded) {
            // The program is ending (its event loops were told to exit, and new ones return at
            // once): the rest of the exchange waits as the console does.
            return PollWaiter().WaitReadable(fd, deadline);
        }
    }
}

QtDescriptorWaiter::WaitEnd QtDescriptorWaiter::RunNestedLoop(int fd, Clock::time_point deadline)
{
    QEventLoop loop;
    std::optional<WaitEnd> end;
    const auto finish = [&loop, &end](WaitEnd reason) {
        if (!end) {
            end = reason;
        }
        loop.quit();
    };

    // Precise: the line's read rule counts single milliseconds between bytes.
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    deadlineTimer.callOnTimeout(&loop, [&finish] { finish(WaitEnd::Deadline); });
    deadlineTimer.start(TimerMilliseconds(deadline));

    std::optional<QSocketNotifier> notifier;
    if (fd >= 0) {
        notifier.emplace(fd, QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, &loop, [&notifier, &finish] {
            // Until the loop returns, the same bytes would wake it again and again.
            notifier->setEnabled(false);
            finish(WaitEnd::Readable);
        });
    }

    const EntryGate::WaitScope waiting(gate_);
    loop.exec();
    return end.value_or(WaitEnd::LoopEnded);
}

void QtDescriptorWaiter::ScheduleDrain()
{
    QMetaObject::invokeMethod(
        this, [this] { gate_.DrainDeferred(); }, Qt::QueuedConnection);
}

}  // namespace ortavel
