// A blocking loopback client for the colour unit simulator's tests: connect, send bytes, read
// an exact count or up to a text, each with a time limit so that a silent unit fails the test
// instead of hanging it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ortavel::sim::testing {

using namespace std::chrono_literals;

inline sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

class LoopbackClient {
public:
    explicit LoopbackClient(int port)
    {
        descriptor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = LoopbackAddress(port);
        if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0) {
            error_ = errno;
        }
    }
    ~LoopbackClient() { ::close(descriptor_); }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    // 0 once connected, else the errno of the connect.
    int Error() const { return error_; }

    void Send(std::string_view bytes)
    {
        [[maybe_unused]] const auto sent =
            ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // Exactly count bytes, or what came before the time ran out or the unit closed.
    std::string Read(std::size_t count, std::chrono::milliseconds limit = 3s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (buffer_.size() < count && ReadSome(deadline)) {
        }
        const std::string taken = buffer_.substr(0, count);
        buffer_.erase(0, taken.size());
        return taken;
    }

    // Everything up to and including the text, or all that came when it did not.
    std::string ReadThrough(std::string_view text, std::chrono::milliseconds limit = 3s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (buffer_.find(text) == std::string::npos && ReadSome(deadline)) {
        }
        const std::size_t found = buffer_.find(text);
        const std::size_t end = found == std::string::npos ? buffer_.size() : found + text.size();
        const std::string taken = buffer_.substr(0, end);
        buffer_.erase(0, end);
        return taken;
    }

    // All that arrives during the time.
    std::string ReadFor(std::chrono::milliseconds time)
    {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (ReadSome(deadline)) {
        }
        return std::exchange(buffer_, {});
    }

    // True when the unit closed the connection within the time.
    bool ClosedWithin(std::chrono::milliseconds limit = 3s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (ReadSome(deadline)) {
        }
        return closed_;
    }

private:
    bool ReadSome(std::chrono::steady_clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (closed_ || left.count() <= 0) {
            return false;
        }
        pollfd watched{descriptor_, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[65536];
        const ssize_t count = ::recv(descriptor_, chunk, sizeof chunk, 0);
        if (count <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    int descriptor_ = -1;
    int error_ = 0;
    bool closed_ = false;
    std::string buffer_;
};

}  // namespace ortavel::sim::testing
