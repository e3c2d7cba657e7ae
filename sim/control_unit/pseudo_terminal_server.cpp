/*
 * Runs the simulated unit behind a pseudo-terminal on one serving thread. The constructor opens
 * the pair raw, makes the master non-blocking and adds a non-blocking self-pipe for wake-ups.
 * Serve loops: under the mutex it takes the model's due output, writes what the master accepts,
 * then ppoll()s for input, for writability while bytes are pending, and for the pipe, timing out
 * at the model's next wake-up. Other threads reach the model only through ModelAccess, which holds
 * the same mutex and writes to the pipe on release so the loop recomputes its deadline.
 */
#include "control_unit/pseudo_terminal_server.h"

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

constexpr std::size_t kReadChunk = 4096;

[[noreturn]] void ThrowSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void SetRaw(int descriptor)
{
    termios settings{};
    if (::tcgetattr(descriptor, &settings) != 0) {
        ThrowSystemError("tcgetattr");
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(descriptor, TCSANOW, &settings) != 0) {
        ThrowSystemError("tcsetattr");
    }
}

void SetNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0) {
        ThrowSystemError("fcntl");
    }
}

void SetCloseOnExec(int descriptor)
{
    if (::fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0) {
        ThrowSystemError("fcntl");
    }
}

void CloseIfOpen(int& descriptor)
{
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

timespec TimeLeft(SimulatorTime deadline)
{
    // The remaining time is clamped at zero, so a deadline already past makes ppoll return at
    // once; 1.25 s left becomes {1, 250000000}.
    const auto left = std::max(std::chrono::nanoseconds{0}, deadline - SimulatorClock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((left - seconds).count())};
}

}  // namespace

ModelAccess::ModelAccess(PseudoTerminalServer& server, ControlUnitModel& model, std::mutex& mutex)
    : server_(server), model_(model), lock_(mutex)
{
}

ModelAccess::~ModelAccess()
{
    // The lock is released before the wake-up, so the serving loop can take the mutex as soon as
    // it runs.
    lock_.unlock();
    server_.Wake();
}

PseudoTerminalServer::PseudoTerminalServer(SimulatorOptions options)
    : model_(options, SimulatorClock::now())
{
    // A constructor that throws gets no destructor call, so the pseudo-terminal descriptors opened
    // so far are closed here. The pipe is created last, and its descriptors are only stored once
    // it has succeeded.
    try {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
            ThrowSystemError("openpty");
        }
        SetRaw(slave_);
        SetRaw(master_);
        SetNonBlocking(master_);
        SetCloseOnExec(master_);
        SetCloseOnExec(slave_);
        std::array<char, 256> name{};
        if (::ptsname_r(master_, name.data(), name.size()) != 0) {
            ThrowSystemError("ptsname_r");
        }
        slavePath_ = name.data();
        std::array<int, 2> wake{};
        if (::pipe2(wake.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
            ThrowSystemError("pipe2");
        }
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    } catch (...) {
        CloseIfOpen(master_);
        CloseIfOpen(slave_);
        throw;
    }
}

PseudoTerminalServer::~PseudoTerminalServer()
{
    // The thread is joined before the descriptors it polls are closed.
    Stop();
    CloseIfOpen(wakeRead_);
    CloseIfOpen(wakeWrite_);
    CloseIfOpen(slave_);
    CloseIfOpen(master_);
}

void PseudoTerminalServer::Start()
{
    // A second Start while the thread runs does nothing. Resetting stopping_ lets a Start after
    // Stop serve again.
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Serve(); });
    }
}

void PseudoTerminalServer::Stop()
{
    stopping_ = true;
    Wake();
    // Join is skipped when Stop runs on the serving thread itself, where std::thread::join would
    // throw.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void PseudoTerminalServer::Serve()
{
    while (!stopping_) {
        // A new batch is taken only once the previous one is fully written, so bytes leave in
        // order.
        if (pending_.empty()) {
            const std::lock_guard lock(mutex_);
            pending_ = model_.TakeOutput(SimulatorClock::now());
        }
        WritePending();
        WaitForWork();
    }
}

void PseudoTerminalServer::Wake()
{
    const char signal = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &signal, 1);
}

void PseudoTerminalServer::DrainWakeUps()
{
    std::array<char, 64> signals{};
    // The non-blocking pipe is read until empty, so one batch of wake-ups does not keep ppoll
    // returning.
    while (::read(wakeRead_, signals.data(), signals.size()) > 0) {
    }
}

void PseudoTerminalServer::WritePending()
{
    if (pending_.empty()) {
        return;
    }
    // A partial write keeps the unwritten tail for the next pass; EAGAIN keeps everything and
    // waits for POLLOUT.
    const ssize_t written = ::write(master_, pending_.data(), pending_.size());
    if (written > 0) {
        pending_.erase(0, static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
        // The terminal refuses the bytes for good; holding them would only spin the loop.
        pending_.clear();
    }
}

void PseudoTerminalServer::ReadReceived()
{
    std::array<char, kReadChunk> received{};
    const ssize_t count = ::read(master_, received.data(), received.size());
    if (count <= 0) {
        return;
    }
    // All bytes of one read share a single arrival time.
    const SimulatorTime now = SimulatorClock::now();
    const std::lock_guard lock(mutex_);
    for (ssize_t index = 0; index < count; ++index) {
        model_.Receive(received[static_cast<std::size_t>(index)], now);
    }
}

void PseudoTerminalServer::WaitForWork()
{
    std::optional<SimulatorTime> wakeUp;
    // While bytes are pending the model's deadline is not asked for, so ppoll has no timeout and
    // waits for POLLOUT, input or a wake-up.
    if (pending_.empty()) {
        const std::lock_guard lock(mutex_);
        wakeUp = model_.NextWakeUp();
    }
    const auto masterEvents = static_cast<short>(pending_.empty() ? POLLIN : POLLIN | POLLOUT);
    std::array<pollfd, 2> watched{pollfd{master_, masterEvents, 0}, pollfd{wakeRead_, POLLIN, 0}};
    timespec timeout{};
    if (wakeUp) {
        timeout = TimeLeft(*wakeUp);
    }
    // On a ppoll failure such as EINTR the loop simply comes round again.
    if (::ppoll(watched.data(), watched.size(), wakeUp ? &timeout : nullptr, nullptr) < 0) {
        return;
    }
    if ((watched[1].revents & POLLIN) != 0) {
        DrainWakeUps();
    }
    // Input is handled first; a hang-up or error stops the loop only when no input is reported on
    // that pass.
    if ((watched[0].revents & POLLIN) != 0) {
        ReadReceived();
    } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // The slave is held open here, so this means the terminal itself is gone.
        stopping_ = true;
    }
}

}  // namespace ortavel::sim
