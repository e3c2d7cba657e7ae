// The workstation's side of a simulated line: the pseudo-terminal's slave opened as a serial
// port, with plain read and write.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace ortavel::sim::testing {

class SerialSide {
public:
    explicit SerialSide(const std::string& path)
        : descriptor_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~SerialSide()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    SerialSide(const SerialSide&) = delete;
    SerialSide& operator=(const SerialSide&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }

    void Write(const std::string& bytes)
    {
        ASSERT_EQ(::write(descriptor_, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Reads until count bytes have come or the time is up.
    std::string Read(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds{2})
    {
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd watched{descriptor_, POLLIN, 0};
            if (::poll(&watched, 1, 20) <= 0) {
                continue;
            }
            char buffer[512];
            const ssize_t got =
                ::read(descriptor_, buffer, std::min(sizeof buffer, count - received.size()));
            if (got > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
            }
        }
        return received;
    }

private:
    int descriptor_;
};

}  // namespace ortavel::sim::testing
