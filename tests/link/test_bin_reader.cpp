#include "link/bin_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/bin_reader_lines.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using TimePoint = ReaderWait::Clock::time_point;

// What each read cycle gets from the port, and the line it completes (nullopt: none).
struct AssemblyCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::optional<std::string>> lines;
};

class BinLineAssemblyTest : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(BinLineAssemblyTest, MakesOneLineAtMostPerCycle)
{
    const AssemblyCase& sample = GetParam();
    BinLineAssembly assembly;
    std::vector<std::optional<std::string>> lines;
    for (const std::string& read : sample.reads) {
        lines.push_back(assembly.Cycle(read));
    }
    EXPECT_EQ(lines, sample.lines);
}

const std::optional<std::string> kNone;

INSTANTIATE_TEST_SUITE_P(
    Cycles, BinLineAssemblyTest,
    ::testing::Values(
        AssemblyCase{"CodeWithCarriageReturnAndLineFeed",
                     {"8001234567890\r\n", ""},
                     {"8001234567890\r", kNone}},
        AssemblyCase{"LoneCarriageReturn", {"\r\n"}, {"\r"}},
        AssemblyCase{"BytesWaitForTheirCarriageReturn",
                     {"800123", "4567890", "\r\n"},
                     {kNone, kNone, "8001234567890\r"}},
        AssemblyCase{"SecondCodeOfARead", {"111\r\n222\r\n", ""}, {"111\r", "222\r"}},
        // The carry-over opens the buffer once; it is not put in front again by a cycle that
        // completes nothing.
        AssemblyCase{
            "CarryOverStandsOnce", {"111\r\n22", "33", "\r\n"}, {"111\r", kNone, "2233\r"}},
        // A reader that ends its codes with a carriage return alone keeps every digit.
        AssemblyCase{"CarriageReturnAlone",
                     {"8001234567890\r8001234567891\r", ""},
                     {"8001234567890\r", "8001234567891\r"}},
        AssemblyCase{"OnlyOneLineFeedIsDropped", {"1\r\n\n2\r", ""}, {"1\r", "\n2\r"}},
        // The line feed of a carriage return that ended its read comes with the next bytes.
        AssemblyCase{"LineFeedInTheNextRead", {"111\r", "", "\n222\r"}, {"111\r", kNone, "222\r"}},
        AssemblyCase{"CodeInTheNextReadKeptWhole", {"111\r", "222\r"}, {"111\r", "222\r"}}),
    [](const ::testing::TestParamInfo<AssemblyCase>& sample) { return sample.param.name; });

// The reader's far end: bytes put there are read in the sizes the reader asks for.
class ReaderLine : public SerialLine {
public:
    explicit ReaderLine(bool opens) : opens_(opens) {}

    void Arrive(const std::string& bytes)
    {
        const std::lock_guard lock(mutex_);
        incoming_ += bytes;
    }
    std::vector<std::size_t> ReadSizes() const
    {
        const std::lock_guard lock(mutex_);
        return readSizes_;
    }
    int Opens() const
    {
        const std::lock_guard lock(mutex_);
        return openCount_;
    }

    bool Open() override
    {
        const std::lock_guard lock(mutex_);
        ++openCount_;
        return opens_;
    }
    bool Close() override { return true; }
    bool Write(std::string_view) override { return false; }
    bool Read(std::size_t maxCount, std::string& text) override
    {
        const std::lock_guard lock(mutex_);
        readSizes_.push_back(maxCount);
        const std::string taken = incoming_.substr(0, maxCount);
        incoming_.erase(0, taken.size());
        text += taken;
        return !taken.empty();
    }

private:
    mutable std::mutex mutex_;
    bool opens_;
    int openCount_ = 0;
    std::string incoming_;
    std::vector<std::size_t> readSizes_;
};

// A clock the test moves: the reader's sleeps end only when the test moves the clock to their
// deadline, so every cycle runs when the test says and the test knows when it is over.
class ManualWait : public ReaderWait {
public:
    Clock::time_point Now() override
    {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    bool SleepUntil(Clock::time_point deadline) override
    {
        std::unique_lock lock(mutex_);
        deadlines_.push_back(deadline);
        ++sleeps_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return ended_ || now_ >= deadline; });
        return !ended_;
    }
    void SleepUntilEnd() override
    {
        std::unique_lock lock(mutex_);
        ++sleeps_;
        idle_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return ended_; });
    }
    void End() override
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    // Waits until the reader has gone to sleep the given number of times.
    bool AwaitSleeps(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return sleeps_ >= count; });
    }
    // Moves the clock to the present sleep's deadline plus lateness, and waits until the
    // cycle that follows is over (the reader sleeps again).
    bool RunCycle(std::chrono::milliseconds lateness = 0ms)
    {
        int sleeps = 0;
        {
            const std::lock_guard lock(mutex_);
            sleeps = sleeps_;
            now_ = deadlines_.back() + lateness;
            changed_.notify_all();
        }
        return AwaitSleeps(sleeps + 1);
    }
    // Offsets from the start of the deadlines of every sleep.
    std::vector<std::chrono::milliseconds> Deadlines() const
    {
        const std::lock_guard lock(mutex_);
        std::vector<std::chrono::milliseconds> offsets;
        for (const TimePoint deadline : deadlines_) {
            offsets.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - kStart));
        }
        return offsets;
    }
    bool Idle() const
    {
        const std::lock_guard lock(mutex_);
        return idle_;
    }

    static constexpr TimePoint kStart = TimePoint{} + 1h;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    TimePoint now_ = kStart;
    std::vector<TimePoint> deadlines_;
    int sleeps_ = 0;
    bool idle_ = false;
    bool ended_ = false;
};

class BinReaderTest : public ::testing::Test {
protected:
    void Start(int portNumber = 1, bool opens = true)
    {
        auto line = std::make_unique<ReaderLine>(opens);
        auto wait = std::make_unique<ManualWait>();
        line_ = line.get();
        wait_ = wait.get();
        reader_ = std::make_unique<tPolling>(portNumber, std::move(line), std::move(wait));
        ASSERT_TRUE(wait_->AwaitSleeps(1));
    }
    // One read cycle, with the bytes arriving just before it.
    void Cycle(const std::string& bytes = "")
    {
        line_->Arrive(bytes);
        ASSERT_TRUE(wait_->RunCycle());
    }
    std::vector<std::string> TakeAll()
    {
        std::vector<std::string> lines;
        for (int pending = reader_->PendingCount(); pending > 0; --pending) {
            lines.push_back(reader_->TakeLine());
        }
        return lines;
    }

    ReaderLine* line_ = nullptr;  // owned by reader_
    ManualWait* wait_ = nullptr;  // owned by reader_
    std::unique_ptr<tPolling> reader_;
};

TEST_F(BinReaderTest, QueuesACodeWithItsCarriageReturnAndNotItsLineFeed)
{
    Start();
    Cycle("8001234567890\r\n");
    ASSERT_EQ(reader_->PendingCount(), 1);
    const std::string line = reader_->TakeLine();
    EXPECT_EQ(line, "8001234567890\r");
    EXPECT_EQ(line.size(), 14U);
    EXPECT_EQ(reader_->PendingCount(), 0);
}

TEST_F(BinReaderTest, ReadsTwentyFiveBytesEveryTwoSecondsAndQueuesASecondCodeOneCycleLater)
{
    Start();
    // 30 bytes: the first read takes the first code and 10 digits of the second.
    Cycle("8001234567890\r\n8001234567891\r\n");
    EXPECT_EQ(TakeAll(), std::vector<std::string>{"8001234567890\r"});
    Cycle();
    EXPECT_EQ(TakeAll(), std::vector<std::string>{"8001234567891\r"});
    // A cycle that starts late counts the next 2 seconds from when it ran.
    ASSERT_TRUE(wait_->RunCycle(500ms));
    EXPECT_EQ(wait_->Deadlines(),
              (std::vector<std::chrono::milliseconds>{2000ms, 4000ms, 6000ms, 8500ms}));
    EXPECT_EQ(line_->ReadSizes(), (std::vector<std::size_t>{25, 25, 25}));
}

TEST_F(BinReaderTest, KeepsTheNextCodeWholeAfterACarriageReturnAlone)
{
    Start();
    Cycle("8001234567890\r80012345678");
    Cycle("91\r");
    EXPECT_EQ(TakeAll(), (std::vector<std::string>{"8001234567890\r", "8001234567891\r"}));
}

TEST_F(BinReaderTest, ACarryOverFollowedByACycleWithoutCarriageReturnStandsOnce)
{
    Start();
    Cycle("111\r\n22");
    Cycle("33");
    Cycle("\r\n");
    EXPECT_EQ(TakeAll(), (std::vector<std::string>{"111\r", "2233\r"}));
}

TEST_F(BinReaderTest, DropsTheLineThatFindsTheQueueFull)
{
    Start();
    for (int code = 1; code <= 252; ++code) {
        Cycle(std::to_string(code) + "\r\n");
    }
    EXPECT_EQ(reader_->PendingCount(), 251);
    const std::vector<std::string> lines = TakeAll();
    EXPECT_EQ(lines.front(), "1\r");
    EXPECT_EQ(lines.back(), "251\r");
    // Taking makes room again.
    Cycle("253\r\n");
    EXPECT_EQ(TakeAll(), std::vector<std::string>{"253\r"});
}

// No reader configured, or a port that does not open: nothing is read and the thread only
// waits to be asked to end.
struct IdleCase {
    const char* name;
    int portNumber;
    bool opens;
    int opensTried;
};

class IdleReaderTest : public BinReaderTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleReaderTest, ReadsNothingAndWaitsForTheEnd)
{
    Start(GetParam().portNumber, GetParam().opens);
    line_->Arrive("8001234567890\r\n");
    EXPECT_TRUE(wait_->Idle());
    EXPECT_EQ(line_->Opens(), GetParam().opensTried);
    EXPECT_TRUE(line_->ReadSizes().empty());
    EXPECT_EQ(reader_->PendingCount(), 0);
    reader_.reset();
}

INSTANTIATE_TEST_SUITE_P(Ports, IdleReaderTest,
                         ::testing::Values(IdleCase{"PortZero", 0, true, 0},
                                           IdleCase{"PortThatDoesNotOpen", 1, false, 1}),
                         [](const ::testing::TestParamInfo<IdleCase>& sample) {
                             return sample.param.name;
                         });

// The real wait: an end asked for while the thread waits is met at once, well before the next
// 2-second cycle would come.
TEST(BinReaderEndTest, EndsPromptlyWhenAskedWhileWaiting)
{
    for (const auto& [portNumber, opens] : {std::pair{1, true}, {0, true}, {1, false}}) {
        auto reader = std::make_unique<tPolling>(portNumber, std::make_unique<ReaderLine>(opens));
        // Time to reach the wait; the end would be met at once even before it.
        std::this_thread::sleep_for(50ms);
        auto joined = std::async(std::launch::async, [&reader] { reader.reset(); });
        EXPECT_EQ(joined.wait_for(1500ms), std::future_status::ready)
            << "port " << portNumber << (opens ? " open" : " closed");
    }
}

}  // namespace
}  // namespace ortavel
