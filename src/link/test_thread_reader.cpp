#include "link/test_thread_reader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace ortavel {

namespace {

constexpr std::chrono::milliseconds kEndingCheck{100};

}  // namespace

TestStreamReader::TestStreamReader(SerialLine& port, char marker, FrameHandler onFrame,
                                   ChunkFilter filter)
    : port_(port), buffer_(marker), onFrame_(std::move(onFrame)), filter_(std::move(filter))
{
}

TestStreamReader::~TestStreamReader()
{
    Terminate();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TestStreamReader::Start()
{
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
}

void TestStreamReader::Run()
{
    // One step below the user-interface thread, so that a busy stream never slows the views
    // that show it. On Linux a thread's own identifier sets the niceness of that thread alone;
    // where that is refused the thread simply runs at the usual priority.
    constexpr int kLowerPriority = 1;
    static_cast<void>(::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kLowerPriority));
    while (!ending_) {
        // Waiting apart from reading lets a request to end be seen within one short wait,
        // rather than after a whole read of a silent line.
        if (!port_.WaitReadable(kEndingCheck) || ending_) {
            continue;
        }
        std::string chunk;
        if (!port_.Read(kMaximumLineTransfer, chunk)) {
            continue;
        }
        const std::string_view bytes = filter_ ? filter_(chunk) : std::string_view(chunk);
        if (std::optional<TestFrame> frame = buffer_.Receive(bytes)) {
            onFrame_(*frame);
        }
    }
}

}  // namespace ortavel
