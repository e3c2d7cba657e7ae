/*
 * Wraps Linux IPv4 sockets in non-blocking form. StartConnecting opens a socket and begins
 * connecting; the caller then asks ConnectingResult, without waiting, until it gives 0 or an
 * error. TcpListener binds, listens and accepts descriptors. A TcpConnection owns one connected
 * descriptor, closes it when destroyed, and reads and writes without blocking. Failures come back
 * as errno values.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ortavel {

namespace {

constexpr int kListenBacklog = 16;

std::string PeerName(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    // sin_port is in network byte order, so ntohs turns it back before printing.
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

}  // namespace

TcpConnection::TcpConnection(int descriptor, std::string peer)
    : descriptor_(descriptor), peer_(std::move(peer))
{
}

TcpConnection::~TcpConnection()
{
    ::close(descriptor_);
}

void TcpConnection::SetSendBuffer(int bytes)
{
    ::setsockopt(descriptor_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

TcpConnection::ReadOutcome TcpConnection::Read(std::size_t maxCount, std::string& bytes,
                                               SocketError& error)
{
    // The string is enlarged so recv can write into it, then cut to what arrived; on any outcome
    // but data it is left empty.
    bytes.resize(maxCount);
    const ssize_t count = ::recv(descriptor_, bytes.data(), maxCount, 0);
    if (count > 0) {
        bytes.resize(static_cast<std::size_t>(count));
        return ReadOutcome::Data;
    }
    bytes.clear();
    if (count == 0) {
        return ReadOutcome::Closed;
    }
    // No data yet, or a signal interrupted the call: the caller tries again later, and error is
    // left as it was.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return ReadOutcome::NothingYet;
    }
    error = errno;
    return ReadOutcome::Failed;
}

std::optional<std::size_t> TcpConnection::WriteSome(std::string_view bytes, SocketError& error)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(descriptor_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error = errno;
            return std::nullopt;
        } else {
            // The system has no room (EAGAIN) or took nothing, so the count sent so far is
            // returned.
            break;
        }
    }
    return sent;
}

bool TcpConnection::Write(std::string_view bytes, SocketError& error)
{
    const auto sent = WriteSome(bytes, error);
    // A partial send is reported as EAGAIN, but the bytes already sent stay sent.
    if (sent && *sent < bytes.size()) {
        error = EAGAIN;
    }
    return sent && *sent == bytes.size();
}

TcpConnecting StartConnecting(std::string_view address, int port)
{
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, std::string(address).c_str(), &remote.sin_addr) != 1) {
        // Text that is not a dotted IPv4 address fails before any socket is opened.
        return {-1, EINVAL};
    }
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return {-1, errno};
    }
    // A non-blocking connect normally fails with EINPROGRESS; that and EINTR mean the connection
    // is still being made.
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0 &&
        errno != EINPROGRESS && errno != EINTR) {
        const SocketError error = errno;
        ::close(descriptor);
        return {-1, error};
    }
    return {descriptor, 0};
}

SocketError ConnectingResult(int descriptor)
{
    pollfd watched{descriptor, POLLOUT, 0};
    // Not yet writable means the connect has not finished.
    if (::poll(&watched, 1, 0) == 0) {
        return EINPROGRESS;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    if (error != 0) {
        return error;
    }
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    // Once SO_ERROR reports nothing, getpeername confirms that the socket really has a peer.
    return ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0
               ? 0
               : ENOTCONN;
}

TcpListener::~TcpListener()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::optional<std::string> TcpListener::Listen(std::string_view address, int port)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!address.empty() &&
        inet_pton(AF_INET, std::string(address).c_str(), &local.sin_addr) != 1) {
        return "indirizzo non valido: " + std::string(address);
    }
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    const int reuse = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(descriptor, kListenBacklog) != 0) {
        // The reason is read before close, which could change errno; descriptor_ keeps its old
        // value.
        const std::string reason = std::strerror(errno);
        ::close(descriptor);
        return reason;
    }
    descriptor_ = descriptor;
    return std::nullopt;
}

int TcpListener::Port() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (descriptor_ < 0 ||
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        // 0 when nothing listens or the local address cannot be read.
        return 0;
    }
    return ntohs(local.sin_port);
}

std::optional<TcpListener::Accepted> TcpListener::Accept(SocketError& error)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int descriptor = ::accept4(descriptor_, reinterpret_cast<sockaddr*>(&peer), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) {
        // An empty queue or an interrupted call leaves error untouched; only a real failure sets
        // it.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
        }
        return std::nullopt;
    }
    return Accepted{descriptor, PeerName(peer)};
}

}  // namespace ortavel
