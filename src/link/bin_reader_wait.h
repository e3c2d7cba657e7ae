// How the bin barcode reader's thread waits: between its read cycles and, with no reader to
// read, until it is asked to end. Every wait sleeps and ends as soon as the end is asked for.
// The real one sleeps on the steady clock; tests hand in a clock they move by hand.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ortavel {

class ReaderWait {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~ReaderWait() = default;
    virtual Clock::time_point Now() = 0;
    // Sleeps until the deadline; false, at once, when the end has been asked for.
    virtual bool SleepUntil(Clock::time_point deadline) = 0;
    // Sleeps until the end is asked for.
    virtual void SleepUntilEnd() = 0;
    // Asks for the end: every sleep, present or later, ends at once. Any thread may call it.
    virtual void End() = 0;
};

class SteadyReaderWait final : public ReaderWait {
public:
    Clock::time_point Now() override { return Clock::now(); }
    bool SleepUntil(Clock::time_point deadline) override;
    void SleepUntilEnd() override;
    void End() override;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool ended_ = false;
};

}  // namespace ortavel
