// The windowed program's wait on the control unit: instead of blocking in poll(), the wait
// runs a nested event loop that ends when the descriptor becomes readable or the deadline
// passes. The window keeps painting and an open view keeps taking keys, while the entry gate
// keeps every entry point out until the wait is over; a silent unit costs no CPU, since the
// loop sleeps until the descriptor, the deadline or the operator wakes it.
#pragma once

#include <QObject>
#include <chrono>

#include "platform/descriptor_wait.h"

namespace ortavel {

class EntryGate;

class QtDescriptorWaiter : public QObject, public DescriptorWaiter {
public:
    // Waits bracketed on gate, and becomes the gate's drain scheduler: the entry points kept
    // during a wait run from a queued call once the event loop has control again. The gate
    // must outlive the waiter.
    explicit QtDescriptorWaiter(EntryGate& gate, QObject* parent = nullptr);
    ~QtDescriptorWaiter() override;

    // Waits on the thread that made the waiter run the event loop; any other thread waits in
    // poll(), since neither the gate nor that loop is its own. fd -1 waits for the deadline.
    bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) override;

private:
    enum class WaitEnd { Readable, Deadline, LoopEnded };

    WaitEnd RunNestedLoop(int fd, std::chrono::steady_clock::time_point deadline);
    void ScheduleDrain();

    EntryGate& gate_;
};

}  // namespace ortavel
