/*
 * Runs the colour unit's connection over a non-blocking TCP socket. Connect opens a fresh socket,
 * Waiting and Read serve the replies, and Write sends each request whole. Await sleeps in one
 * poll() on the socket and on an eventfd, so a Wake from another thread ends the wait at once. The
 * socket's receive low-water mark follows the bytes the link awaits; lowWater_ tracks it so the
 * option is set only when that number changes.
 */
#include "colour/colour_link_tcp.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/descriptor_wait.h"

namespace ortavel {

namespace {

// A request is a few dozen bytes: a unit that leaves no room for one this long is gone.
constexpr std::chrono::seconds kWritePatience{2};

// Converts a wait into poll()'s milliseconds: zero or negative gives 0, a poll that returns at
// once, and 2.3 ms gives 3.
int TimeoutMilliseconds(LinkClock::Duration timeout)
{
    if (timeout <= LinkClock::Duration::zero()) {
        return 0;
    }
    // Rounded up, so the link does not wake just before its tick and wait again.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
}

}  // namespace

ColourLinkTcp::ColourLinkTcp(std::string address, int port)
    : address_(std::move(address)),
      port_(port),
      wakeDescriptor_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

ColourLinkTcp::~ColourLinkTcp()
{
    Close();
    if (wakeDescriptor_ >= 0) {
        ::close(wakeDescriptor_);
    }
}

SocketError ColourLinkTcp::Connect()
{
    // A socket left from an earlier connection is closed first, so reconnecting does not leave its
    // descriptor open.
    Close();
    const TcpConnecting connecting = StartConnecting(address_, port_);
    descriptor_ = connecting.Descriptor;
    // A new socket starts with the default receive low-water mark of one byte, so the tracked
    // value starts there and Await sets it again when the link awaits more.
    lowWater_ = 1;
    if (descriptor_ >= 0) {
        // Each request is a message of its own, written whole: the unit is to have it now,
        // not once the acknowledge of the one before has come back.
        const int noDelay = 1;
        ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    }
    return connecting.Error;
}

SocketError ColourLinkTcp::ConnectingResult()
{
    return ortavel::ConnectingResult(descriptor_);
}

void ColourLinkTcp::Close()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

std::optional<std::size_t> ColourLinkTcp::Waiting()
{
    pollfd watched{descriptor_, POLLRDHUP, 0};
    // A zero-timeout poll checks for hang-up or error without waiting; a peer that has closed
    // reports nothing waiting, even if some of its bytes are still buffered.
    if (::poll(&watched, 1, 0) < 0 || (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
        return std::nullopt;
    }
    int count = 0;
    if (::ioctl(descriptor_, FIONREAD, &count) != 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(count);
}

std::size_t ColourLinkTcp::Read(std::span<std::uint8_t> into)
{
    const ssize_t count = ::recv(descriptor_, into.data(), into.size(), 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool ColourLinkTcp::Write(std::string_view message)
{
    const auto deadline = std::chrono::steady_clock::now() + kWritePatience;
    while (!message.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return rather than SIGPIPE; a partial
        // send leaves the rest for the next turn of the loop.
        const ssize_t count = ::send(descriptor_, message.data(), message.size(), MSG_NOSIGNAL);
        if (count > 0) {
            message.remove_prefix(static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        // No room yet: waits for the socket to be writable, with one deadline for the whole
        // message rather than one for each send.
        if (!PollWritable(descriptor_, deadline)) {
            return false;
        }
    }
    return true;
}

void ColourLinkTcp::Await(const ColourWait& wait)
{
    pollfd watched[2] = {{wakeDescriptor_, POLLIN, 0}, {descriptor_, POLLRDHUP, 0}};
    if (wait.Connecting) {
        watched[1].events |= POLLOUT;
    }
    // While connecting only writability matters; otherwise the socket reads as ready only once all
    // the awaited bytes are there.
    if (wait.ReadBytes > 0 && !wait.Connecting) {
        watched[1].events |= POLLIN;
        if (wait.ReadBytes != lowWater_) {
            const int lowWater = static_cast<int>(wait.ReadBytes);
            ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVLOWAT, &lowWater, sizeof lowWater);
            lowWater_ = wait.ReadBytes;
        }
    }
    // Without a socket only the eventfd is watched, so the wait ends on its timeout or on Wake.
    const nfds_t count = descriptor_ >= 0 ? 2 : 1;
    if (::poll(watched, count, TimeoutMilliseconds(wait.Timeout)) > 0 &&
        (watched[0].revents & POLLIN) != 0) {
        // Reading the eventfd empties its counter, so several Wake calls end one wait and the next
        // Await is not cut short.
        std::uint64_t rings = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(wakeDescriptor_, &rings, sizeof rings);
    }
}

void ColourLinkTcp::Wake()
{
    const std::uint64_t ring = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeDescriptor_, &ring, sizeof ring);
}

}  // namespace ortavel
