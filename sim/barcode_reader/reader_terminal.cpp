/*
 * Opens a pseudo-terminal pair and sets the slave side raw. The master is made non-blocking and
 * both sides close-on-exec, and the slave's path is recorded for the workstation. Send writes each
 * code with CRLF to the master. When the terminal's buffer is full, Send waits with poll, bounded
 * by one deadline for the whole line. The destructor closes both descriptors.
 */
#include "barcode_reader/reader_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace ortavel::sim {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// One deadline for the whole line, not a separate one for each write.
constexpr auto kSendLimit = std::chrono::seconds(1);

[[noreturn]] void ThrowSystemError(const char* what)
{
    // errno is read here, straight after the failing call, before anything else can change it.
    throw std::system_error(errno, std::generic_category(), what);
}

// The terminal's settings belong to its slave side: raw there means no translation either way.
void SetUp(int master, int slave)
{
    termios settings{};
    if (::tcgetattr(slave, &settings) != 0) {
        ThrowSystemError("tcgetattr");
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(slave, TCSANOW, &settings) != 0) {
        ThrowSystemError("tcsetattr");
    }
    const int flags = ::fcntl(master, F_GETFL);
    // A non-blocking master makes a full terminal return EAGAIN instead of blocking, which Send's
    // deadline depends on. Close-on-exec keeps both descriptors out of any program this process
    // starts.
    if (flags < 0 || ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(slave, F_SETFD, FD_CLOEXEC) != 0) {
        ThrowSystemError("fcntl");
    }
}

}  // namespace

BarcodeReaderTerminal::BarcodeReaderTerminal()
{
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
        ThrowSystemError("openpty");
    }
    // A throwing constructor runs no destructor, so both descriptors are closed here before
    // rethrowing.
    try {
        SetUp(master_, slave_);
        std::array<char, 256> name{};
        // ptsname_r on the master gives the slave's device name.
        if (::ptsname_r(master_, name.data(), name.size()) != 0) {
            ThrowSystemError("ptsname_r");
        }
        slavePath_ = name.data();
    } catch (...) {
        ::close(master_);
        ::close(slave_);
        throw;
    }
}

BarcodeReaderTerminal::~BarcodeReaderTerminal()
{
    ::close(slave_);
    ::close(master_);
}

bool BarcodeReaderTerminal::Send(std::string_view code)
{
    const std::string line = std::string(code) + std::string(kLineEnd);
    const auto deadline = std::chrono::steady_clock::now() + kSendLimit;
    // Counts bytes already accepted, because a write may take only part of the line.
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t count = ::write(master_, line.data() + written, line.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        // EAGAIN and EINTR, and a write that returns 0, lead to a wait; any other error gives up
        // at once.
        if (count < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        // Rounding up turns 0.4 ms left into 1 ms, so the last moment is waited for instead of
        // giving up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // Whatever ends the wait, the write is tried again.
        pollfd writable{master_, POLLOUT, 0};
        ::poll(&writable, 1, static_cast<int>(left.count()));
    }
    return true;
}

}  // namespace ortavel::sim
