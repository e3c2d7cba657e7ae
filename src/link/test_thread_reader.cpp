#include "link/test_thread_reader.h"

#include <string>
#include <utility>

namespace ortavel {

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
    while (!ending_) {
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
