// TCP on Linux, non-blocking: a listening socket and the connections it accepts, and
// connections the program makes itself. Nothing here waits; the program learns that a
// descriptor is readable from its readiness watcher or its own poll().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

// The errno of a failed call, 0 for none.
using SocketError = int;

class TcpConnection {
public:
    // Takes ownership of a connected, non-blocking descriptor.
    TcpConnection(int descriptor, std::string peer);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    int Descriptor() const { return descriptor_; }
    // "address:port" of the other end.
    const std::string& Peer() const { return peer_; }

    // What the system keeps for the peer at most, beyond the program's own queue.
    void SetSendBuffer(int bytes);

    enum class ReadOutcome { Data, NothingYet, Closed, Failed };
    // What is waiting, at most maxCount bytes.
    ReadOutcome Read(std::size_t maxCount, std::string& bytes, SocketError& error);
    // As many of the bytes as the system takes now, without waiting for room: the count sent
    // (0 when the peer's side is full), or nothing with the error.
    std::optional<std::size_t> WriteSome(std::string_view bytes, SocketError& error);
    // All the bytes at once, for short messages; false with the error when they could not all
    // go now (EAGAIN: no room).
    bool Write(std::string_view bytes, SocketError& error);

private:
    int descriptor_;
    std::string peer_;
};

// A connection being made to an IPv4 address and port: the descriptor of a non-blocking
// socket (-1 when even the start failed, then Error says why).
struct TcpConnecting {
    int Descriptor = -1;
    SocketError Error = 0;
};
TcpConnecting StartConnecting(std::string_view address, int port);
// Where a connection being made stands, without waiting: 0 once it is up, EINPROGRESS while it
// is still being made, else the error that ended it (ECONNREFUSED, ETIMEDOUT, EHOSTUNREACH...).
SocketError ConnectingResult(int descriptor);

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on the address (empty: every interface) and port; on failure the reason, in
    // words, and nothing listens.
    std::optional<std::string> Listen(std::string_view address, int port);
    int Descriptor() const { return descriptor_; }
    // The port listened on (the one the system chose when asked for port 0).
    int Port() const;

    struct Accepted {
        int Descriptor = -1;
        std::string Peer;
    };
    // The next connection waiting, non-blocking; nothing when none waits or accepting failed
    // (then error is set).
    std::optional<Accepted> Accept(SocketError& error);

private:
    int descriptor_ = -1;
};

}  // namespace ortavel
