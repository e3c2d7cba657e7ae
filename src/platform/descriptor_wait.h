// How the core waits on a device: until a descriptor has something to read or a deadline
// passes. Headless and in tests the wait is a plain poll(); the windowed program plugs in a
// wait that keeps its event loop running, so the window stays alive during a long exchange.
#pragma once

#include <chrono>

namespace ortavel {

class DescriptorWaiter {
public:
    virtual ~DescriptorWaiter() = default;
    // True when fd is readable before the deadline. A hang-up or an error on the descriptor
    // counts as readable, so that the caller's read meets it and reports it.
    virtual bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) = 0;
};

// The process-wide poll() waiter. It keeps no state, so every thread may use it.
DescriptorWaiter& PollWaiter();

// True when fd accepts writing before the deadline (a hang-up or an error counts, so the
// caller's write meets it). Writes never wait long, so they need no event loop behind them.
bool PollWritable(int fd, std::chrono::steady_clock::time_point deadline);

}  // namespace ortavel
