// A colour unit on 127.0.0.1, on a thread of its own, for the link's thread tests and its
// benchmark: it accepts one connection, splits what it reads into whole requests and writes
// back whatever the answer gives for each (nothing, for a unit that never answers).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/tcp_socket.h"

namespace ortavel::testing {

class LoopbackColourUnit {
public:
    using Answer = std::function<std::string(std::string_view request)>;

    // Throws std::runtime_error when it cannot listen.
    explicit LoopbackColourUnit(Answer answer);
    ~LoopbackColourUnit();
    LoopbackColourUnit(const LoopbackColourUnit&) = delete;
    LoopbackColourUnit& operator=(const LoopbackColourUnit&) = delete;

    int Port() const { return listener_.Port(); }

private:
    void Serve();

    Answer answer_;
    TcpListener listener_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace ortavel::testing
