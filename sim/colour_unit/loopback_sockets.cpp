/*
 * Creates non-blocking, close-on-exec sockets bound to the loopback address, and Peer holds one
 * connected client with the bytes still to be sent to it. Failures raise std::system_error
 * carrying errno, and a half-made socket is closed before throwing.
 */
#include "colour_unit/loopback_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace ortavel::sim {
namespace {

constexpr int kBacklog = 4;
constexpr std::size_t kReadChunk = 8192;

[[noreturn]] void ThrowSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// SO_REUSEADDR lets the link port be bound again after a refusal even while old connections on it
// linger; its result is not checked.
int BoundSocket(int type, int port)
{
    const int descriptor = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        ThrowSystemError("socket");
    }
    const int reuse = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const sockaddr_in address = Loopback(port);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(descriptor);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    return descriptor;
}

}  // namespace

int ListenOnLoopback(int port)
{
    const int descriptor = BoundSocket(SOCK_STREAM, port);
    if (::listen(descriptor, kBacklog) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw std::system_error(error, std::generic_category(), "listen");
    }
    return descriptor;
}

int BindDatagramsOnLoopback(int port)
{
    return BoundSocket(SOCK_DGRAM, port);
}

int LocalPort(int descriptor)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ThrowSystemError("getsockname");
    }
    return ntohs(address.sin_port);
}

// With nothing waiting, the non-blocking accept returns -1.
int AcceptWaiting(int listener)
{
    return ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

// Setting -1 makes a second call do nothing and marks the descriptor closed for the rest of the
// code.
void CloseDescriptor(int& descriptor)
{
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

// Unsent bytes for the old client are dropped along with it.
void Peer::Take(int descriptor)
{
    Close();
    descriptor_ = descriptor;
}

void Peer::Close()
{
    CloseDescriptor(descriptor_);
    pending_.clear();
}

// One send per call; a partial send leaves the rest queued. MSG_NOSIGNAL turns writing to a closed
// peer into an error instead of a SIGPIPE that would end the process.
bool Peer::Flush()
{
    if (pending_.empty() || descriptor_ < 0) {
        return true;
    }
    const ssize_t sent = ::send(descriptor_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (sent > 0) {
        pending_.erase(0, static_cast<std::size_t>(sent));
        return true;
    }
    return sent < 0 && (errno == EAGAIN || errno == EINTR);
}

// Zero bytes means the client closed its side; EAGAIN or EINTR means only that nothing is waiting
// yet.
bool Peer::Read(std::string& bytes)
{
    std::array<char, kReadChunk> received{};
    const ssize_t count = ::recv(descriptor_, received.data(), received.size(), 0);
    if (count > 0) {
        bytes.append(received.data(), static_cast<std::size_t>(count));
        return true;
    }
    return count < 0 && (errno == EAGAIN || errno == EINTR);
}

}  // namespace ortavel::sim
