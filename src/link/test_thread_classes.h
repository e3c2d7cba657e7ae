// The five diagnostic test threads. Each reads the unit's frames through a TestStreamReader and
// keeps its results in one store under one lock: a queue of records that the supervision loop
// takes oldest first (trace, empty cups, line calibration), or latest-value slots that it reads
// whole (stored net, encoder). The link holds the running thread; RunningTest gives the loop
// the typed thread of a test, or null when that test is not running.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "link/cvx40.h"
#include "link/test_frames.h"
#include "link/test_thread_reader.h"
#include "link/test_threads.h"

namespace ortavel {

// A test thread whose frames each become one queued record.
template <typename Record>
class QueuedTestThread : public TestThread {
public:
    void Start() override { reader_.Start(); }
    void Terminate() override { reader_.Terminate(); }

    // The oldest record, removed from the queue; nothing when none is waiting.
    std::optional<Record> TakeRecord()
    {
        const std::lock_guard lock(mutex_);
        if (records_.empty()) {
            return std::nullopt;
        }
        Record record = std::move(records_.front());
        records_.pop_front();
        return record;
    }

protected:
    using Decoder = Record (*)(const TestFrame&);

    QueuedTestThread(SerialLine& port, char marker, Decoder decode,
                     TestStreamReader::ChunkFilter filter = nullptr)
        : reader_(
              port, marker,
              [this, decode](const TestFrame& frame) {
                  Record record = decode(frame);
                  const std::lock_guard lock(mutex_);
                  records_.push_back(std::move(record));
              },
              std::move(filter))
    {
    }

private:
    std::mutex mutex_;
    std::deque<Record> records_;
    TestStreamReader reader_;  // last: its thread ends before the queue goes
};

class tTracciaGrafica : public QueuedTestThread<rcTracciaGrafica> {
public:
    static constexpr TestKind kKind = TestKind::GraphicTrace;
    explicit tTracciaGrafica(SerialLine& port);
};

class tControlloTazzeVuote : public QueuedTestThread<rcCOntrolloTazzeVuote> {
public:
    static constexpr TestKind kKind = TestKind::EmptyCups;
    explicit tControlloTazzeVuote(SerialLine& port);
};

class tCalibrazioneLinee : public QueuedTestThread<rcCalibrazioneLinee> {
public:
    static constexpr TestKind kKind = TestKind::LineCalibration;
    explicit tCalibrazioneLinee(SerialLine& port);
};

class tTestMemorizzato : public TestThread {
public:
    static constexpr TestKind kKind = TestKind::StoredNet;
    explicit tTestMemorizzato(SerialLine& port);

    void Start() override { reader_.Start(); }
    void Terminate() override { reader_.Terminate(); }
    // The latest values of line 1 to 4 (any other line reads as line 1).
    rcTestMemorizzato GetLine(int line) const;

private:
    void Store(const StoredNetReading& reading);

    mutable std::mutex mutex_;
    std::array<StoredNetValues, kStoredNetLines> lines_{};
    TestStreamReader reader_;  // last: its thread ends before the slots go
};

class tTestEncoder : public TestThread {
public:
    static constexpr TestKind kKind = TestKind::Encoder;
    explicit tTestEncoder(SerialLine& port);

    void Start() override { reader_.Start(); }
    void Terminate() override { reader_.Terminate(); }
    rcTestEncoder GetValues() const;

private:
    void Store(const EncoderValues& values);

    mutable std::mutex mutex_;
    EncoderValues values_{};
    TestStreamReader reader_;  // last: its thread ends before the values go
};

// Creates the thread of each kind of test; the workstation hands one to the link.
class StreamTestThreadFactory : public TestThreadFactory {
public:
    std::unique_ptr<TestThread> Create(TestKind kind, SerialLine& port) override;
};

// The link's thread for the test of the given class, or null when that test is not running.
template <typename Thread>
Thread* RunningTest(const cVX40& link)
{
    return dynamic_cast<Thread*>(link.CurrentTest(Thread::kKind));
}

}  // namespace ortavel
