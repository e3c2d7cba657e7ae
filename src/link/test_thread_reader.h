// What the five test threads have in common: a thread that reads the shared port, at most 600
// bytes at a time, until it is asked to end, feeding its receive buffer and handing each frame
// found to its owner. A read of a silent line waits (about 601 ms on the real port), so the
// thread never spins; Terminate lets the read in progress finish.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

#include "link/serial_line.h"
#include "link/test_frames.h"

namespace ortavel {

class TestStreamReader {
public:
    using FrameHandler = std::function<void(const TestFrame&)>;
    // What a read's bytes become before they reach the buffer.
    using ChunkFilter = std::function<std::string_view(std::string_view)>;

    TestStreamReader(SerialLine& port, char marker, FrameHandler onFrame,
                     ChunkFilter filter = nullptr);
    // Asks the thread to end and waits for it.
    ~TestStreamReader();
    TestStreamReader(const TestStreamReader&) = delete;
    TestStreamReader& operator=(const TestStreamReader&) = delete;

    void Start();
    void Terminate() { ending_ = true; }

private:
    void Run();

    SerialLine& port_;
    TestFrameBuffer buffer_;  // the thread's own
    FrameHandler onFrame_;
    ChunkFilter filter_;
    std::atomic<bool> ending_ = false;
    std::thread thread_;
};

}  // namespace ortavel
