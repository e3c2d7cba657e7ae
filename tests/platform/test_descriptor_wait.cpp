/*
 * Tests PollWaiter::WaitReadable and PollWritable on pipes, with deadlines given as steady_clock
 * time points. Readiness that is already there is reported even when the deadline has passed, and
 * data from another thread or a hang-up ends the wait. With nothing to read, the wait lasts until
 * the deadline even for gaps under a millisecond, and a signal that interrupts poll does not end
 * it early. Pipe owns both ends and makes them non-blocking, so Fill can stop once the buffer is
 * full.
 */
#include "platform/descriptor_wait.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both ends of a pipe, closed on the way out; either end may be closed early.
class Pipe {
public:
    Pipe()
    {
        int ends[2];
        // Non-blocking ends let Fill's write loop stop when the pipe is full instead of blocking
        // the test forever.
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        reader_ = ends[0];
        writer_ = ends[1];
    }
    ~Pipe()
    {
        CloseReader();
        CloseWriter();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int Reader() const { return reader_; }
    int Writer() const { return writer_; }
    void Put(const std::string& bytes) const
    {
        ASSERT_EQ(::write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Fill() const
    {
        const std::string block(4096, 'x');
        // Each positive count keeps the loop going, so it ends only when a write returns -1 or 0,
        // leaving the pipe with no room.
        while (::write(writer_, block.data(), block.size()) > 0) {
        }
    }
    void CloseReader() { Close(reader_); }
    void CloseWriter() { Close(writer_); }

private:
    // Takes the descriptor by reference and sets it to -1, so an end closed early is not closed a
    // second time by the destructor.
    static void Close(int& end)
    {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
    int reader_ = -1;
    int writer_ = -1;
};

TEST(DescriptorWait, ReadableWhenDataIsThereOrArrivesOrTheWriterHangsUp)
{
    Pipe ready;
    ready.Put("a");
    EXPECT_TRUE(PollWaiter().WaitReadable(ready.Reader(), Clock::now() + 10s));
    // Already there when the deadline has passed: still seen.
    EXPECT_TRUE(PollWaiter().WaitReadable(ready.Reader(), Clock::now() - 1s));

    Pipe later;
    std::thread writer([&later] {
        std::this_thread::sleep_for(20ms);
        later.Put("b");
    });
    // The writer sleeps 20ms first, so the wait is usually already blocked when the byte arrives.
    EXPECT_TRUE(PollWaiter().WaitReadable(later.Reader(), Clock::now() + 10s));
    writer.join();

    // A hang-up wakes the wait so the caller's read can meet it.
    Pipe hungUp;
    hungUp.CloseWriter();
    // With the writer closed, poll reports a hang-up; it counts as readable, so the caller's read
    // returns end of file instead of waiting.
    EXPECT_TRUE(PollWaiter().WaitReadable(hungUp.Reader(), Clock::now() + 10s));
}

TEST(DescriptorWait, NothingToReadWaitsUntilTheDeadlineEvenForAFractionOfAMillisecond)
{
    Pipe silent;
    // Rounding the 300 microsecond gap down to a zero-millisecond poll would return before the
    // deadline and fail the check below.
    for (const auto gap : {Clock::duration(0), Clock::duration(300us), Clock::duration(30ms)}) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::microseconds>(gap).count());
        const auto deadline = Clock::now() + gap;
        EXPECT_FALSE(PollWaiter().WaitReadable(silent.Reader(), deadline));
        EXPECT_GE(Clock::now(), deadline);
    }
}

void IgnoreSignal(int) {}

TEST(DescriptorWait, ASignalDoesNotCutTheWaitShort)
{
    struct sigaction quiet {};
    quiet.sa_handler = IgnoreSignal;  // no SA_RESTART: poll() reports EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &previous), 0);

    Pipe silent;
    // The signal goes to this thread, the one blocked in the wait, so it interrupts poll here and
    // not in the interrupter thread.
    const pthread_t waitingThread = ::pthread_self();
    std::thread interrupter([waitingThread] {
        std::this_thread::sleep_for(10ms);
        ::pthread_kill(waitingThread, SIGUSR1);
    });
    const auto deadline = Clock::now() + 100ms;
    // The wait must resume after EINTR with the time that is left and still end no earlier than
    // the deadline.
    EXPECT_FALSE(PollWaiter().WaitReadable(silent.Reader(), deadline));
    EXPECT_GE(Clock::now(), deadline);
    interrupter.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST(DescriptorWait, WritableWhenThereIsRoomOrTheReaderIsGone)
{
    Pipe pipe;
    EXPECT_TRUE(PollWritable(pipe.Writer(), Clock::now() + 10s));

    pipe.Fill();
    const auto deadline = Clock::now() + 20ms;
    // Nothing reads the full pipe, so no room appears and the wait runs out at the deadline.
    EXPECT_FALSE(PollWritable(pipe.Writer(), deadline));
    EXPECT_GE(Clock::now(), deadline);

    pipe.CloseReader();
    // With no reader left, poll reports an error on the writer, which counts as writable so the
    // caller's next write meets the failure instead of waiting.
    EXPECT_TRUE(PollWritable(pipe.Writer(), Clock::now() + 10s));
}

}  // namespace
}  // namespace ortavel
