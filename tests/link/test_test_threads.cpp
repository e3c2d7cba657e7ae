/*
 * Drives each stream test thread over a fake serial line that hands over each queued chunk as one
 * whole read and counts the reads that time out. Each test then checks the records or latest
 * values that the thread exposes. Tests feed bytes with Send and wait with Eventually or
 * AwaitRecord for a result to surface. AwaitSilentReads shows that nothing more will come from the
 * bytes already sent. The last test checks that the factory gives each TestKind its own thread
 * class.
 */
#include "link/test_thread_classes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ortavel {
namespace {

using namespace std::chrono_literals;

// A unit that hands over each given chunk as one read; a read of the silent line waits a
// little, as the real port waits, and counts.
class ChunkLine : public SerialLine {
public:
    // Queues the chunk under the lock and wakes a reader waiting in Read, so the whole chunk
    // becomes the text of the next read.
    void Send(std::string chunk)
    {
        const std::lock_guard lock(mutex_);
        chunks_.push_back(std::move(chunk));
        arrived_.notify_all();
    }
    // Read increments the count under the same mutex, so the test thread gets a consistent value
    // while the worker keeps reading.
    int EmptyReads() const
    {
        const std::lock_guard lock(mutex_);
        return emptyReads_;
    }

    bool Open() override { return true; }
    bool Close() override { return true; }
    bool Write(std::string_view) override { return true; }
    bool Read(std::size_t maxCount, std::string& text) override
    {
        // Every thread under test is expected to ask for 600 characters per read; any other count
        // fails the current test.
        EXPECT_EQ(maxCount, 600u);
        std::unique_lock lock(mutex_);
        // Waits at most 2 ms for a chunk; a timeout counts as one empty read and returns false.
        if (!arrived_.wait_for(lock, 2ms, [this] { return !chunks_.empty(); })) {
            ++emptyReads_;
            return false;
        }
        // Appends rather than replaces, so text the caller already holds stays in front; exactly
        // one chunk is taken per read.
        text += chunks_.front();
        chunks_.pop_front();
        return true;
    }

private:
    // Mutable so that the const EmptyReads can lock it.
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> chunks_;
    int emptyReads_ = 0;
};

// Waits for the condition, at most a few seconds.
bool Eventually(const std::function<bool()>& condition)
{
    // Polls every millisecond up to a five-second deadline; a condition already true returns at
    // once without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The line has answered a few more reads with nothing: the thread has had every chance to
// decode whatever it already holds.
void AwaitSilentReads(const ChunkLine& line)
{
    // Each empty read means the thread went back to the line with nothing new, so three of them
    // give it time to queue any record it could build from earlier bytes.
    const int before = line.EmptyReads();
    ASSERT_TRUE(Eventually([&] { return line.EmptyReads() >= before + 3; }));
}

template <typename Thread>
auto AwaitRecord(Thread& thread)
{
    // Typed from TakeRecord's return, so one helper serves every thread class; the value stays
    // empty if the five seconds run out.
    decltype(thread.TakeRecord()) record;
    // The assignment keeps whatever the last poll returned, so the record that ends the wait is
    // the one handed back.
    EXPECT_TRUE(Eventually([&] { return (record = thread.TakeRecord()).has_value(); }));
    return record;
}

// Both frames arrive in one read, but only the first becomes a record; the second must stay held
// through several silent reads.
TEST(TestThreads, TheSecondFrameOfAReadIsQueuedAfterTheNextBytes)
{
    ChunkLine line;
    tControlloTazzeVuote thread(line);
    thread.Start();
    line.Send("N10001+0002\rN20005-0003\r");
    const auto first = AwaitRecord(thread);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Line, "1");
    AwaitSilentReads(line);
    EXPECT_FALSE(thread.TakeRecord());

    // A lone line feed is new bytes, which let the thread go on to the held frame.
    line.Send("\n");
    const auto second = AwaitRecord(thread);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Cup, "0005");
    EXPECT_EQ(second->Value, "-0003");
}

TEST(TestThreads, TheTraceDropsTheStartCommandsEchoOnce)
{
    ChunkLine line;
    tTracciaGrafica thread(line);
    thread.Start();
    const std::string frame = "O0000000102500001" + std::string(400, '7') + "\r";
    // Each chunk starts with a lone carriage return and is sent separately, so each arrives as its
    // own read.
    line.Send("\r" + frame);
    line.Send("\r" + frame);
    const auto first = AwaitRecord(thread);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Cup, "0000");
    EXPECT_EQ(first->SampleCount, 101u);
    EXPECT_EQ(first->Samples[0], "0001");
    // The second chunk keeps its line end: dropping it uses up that read, so its frame waits
    // for the next bytes.
    AwaitSilentReads(line);
    EXPECT_FALSE(thread.TakeRecord());
    line.Send("\r");
    const auto second = AwaitRecord(thread);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Samples[100], "7777");
}

TEST(TestThreads, LineCalibrationQueuesOldestFirst)
{
    ChunkLine line;
    tCalibrazioneLinee thread(line);
    thread.Start();
    line.Send("P1000112340500\r");
    line.Send("P2000123450498\r");
    // Taking the records one after the other, in the order they were sent, checks that the oldest
    // comes out first.
    const auto first = AwaitRecord(thread);
    const auto second = AwaitRecord(thread);
    ASSERT_TRUE(first && second);
    // Joining the two Line fields checks the order in one comparison: "21" would mean the newer
    // came first.
    EXPECT_EQ(first->Line + second->Line, "12");
    EXPECT_EQ(second->LineFactor, "2345");
}

TEST(TestThreads, StoredNetKeepsTheLatestValuesOfEachLine)
{
    ChunkLine line;
    tTestMemorizzato thread(line);
    thread.Start();
    line.Send("S7000300400120   2\r");
    // Waiting on a Cup value that only the new frame carries shows that the frame has been taken
    // in.
    ASSERT_TRUE(Eventually([&] { return thread.GetLine(1).Cup == "   3"; }));
    line.Send("S2000400410130   1\r");
    ASSERT_TRUE(Eventually([&] { return thread.GetLine(2).Cup == "   4"; }));
    line.Send("S2000500x0013a   1\r");
    ASSERT_TRUE(Eventually([&] { return thread.GetLine(2).Cup == "   5"; }));

    const rcTestMemorizzato lineOne = thread.GetLine(1);
    EXPECT_EQ(lineOne.Line, "1");
    EXPECT_EQ(lineOne.Tare, "  40");
    EXPECT_EQ(lineOne.Net, " 120");
    EXPECT_EQ(lineOne.Class, "   2");
    const rcTestMemorizzato lineTwo = thread.GetLine(2);
    EXPECT_EQ(lineTwo.Tare, "   0");
    EXPECT_EQ(lineTwo.Net, "   0");
    // A line that no frame has named reads Cup "   0".
    EXPECT_EQ(thread.GetLine(3).Cup, "   0");
}

TEST(TestThreads, EncoderKeepsTheLatestValues)
{
    ChunkLine line;
    tTestEncoder thread(line);
    thread.Start();
    line.Send("T00109990000000000000000000\r");
    line.Send("T002100100010002000300040005\r");
    // Values[0] becoming "   2" marks the second frame as taken; the other slots must then come
    // from that same frame.
    ASSERT_TRUE(Eventually([&] { return thread.GetValues().Values[0] == "   2"; }));
    const rcTestEncoder values = thread.GetValues();
    EXPECT_EQ(values.Values[1], "1001");
    EXPECT_EQ(values.Values[6], "   5");
}

// A thread ends within a read of the silent line; one never started ends at once.
TEST(TestThreads, EndWithoutStreamOrStart)
{
    ChunkLine line;
    tTestEncoder running(line);
    running.Start();
    AwaitSilentReads(line);
    // Called after the thread has been seen idling, so Terminate has to stop a thread that is
    // looping on 2 ms reads.
    running.Terminate();
    tControlloTazzeVuote unstarted(line);
    unstarted.Terminate();
}

TEST(TestThreads, TheFactoryMakesTheThreadOfEachKind)
{
    ChunkLine line;
    StreamTestThreadFactory factory;
    // A null pointer from Create would make the cast yield null and fail the check, as would a
    // thread of another class.
    EXPECT_TRUE(dynamic_cast<tTracciaGrafica*>(factory.Create(TestKind::GraphicTrace, line).get()));
    EXPECT_TRUE(
        dynamic_cast<tControlloTazzeVuote*>(factory.Create(TestKind::EmptyCups, line).get()));
    EXPECT_TRUE(
        dynamic_cast<tCalibrazioneLinee*>(factory.Create(TestKind::LineCalibration, line).get()));
    EXPECT_TRUE(dynamic_cast<tTestMemorizzato*>(factory.Create(TestKind::StoredNet, line).get()));
    EXPECT_TRUE(dynamic_cast<tTestEncoder*>(factory.Create(TestKind::Encoder, line).get()));
}

}  // namespace
}  // namespace ortavel
