#include "link/cport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace ortavel {
namespace {

constexpr int kFirstPortNumber = 1;
constexpr int kLastPortNumber = 32;

// A device that has not taken a few hundred characters in this time is wedged: the write gives
// up instead of holding the program.
constexpr auto kWriteDeadline = std::chrono::seconds(2);

// A read ends when the next byte is more than this late.
constexpr auto kByteGap = std::chrono::milliseconds(1);

struct LineSpeed {
    int baudRate;
    speed_t code;
};

constexpr std::array kLineSpeeds{
    LineSpeed{300, B300},       LineSpeed{600, B600},       LineSpeed{1200, B1200},
    LineSpeed{2400, B2400},     LineSpeed{4800, B4800},     LineSpeed{9600, B9600},
    LineSpeed{19200, B19200},   LineSpeed{38400, B38400},   LineSpeed{57600, B57600},
    LineSpeed{115200, B115200}, LineSpeed{230400, B230400},
};

std::optional<speed_t> SpeedCode(int baudRate)
{
    const auto found =
        std::find_if(kLineSpeeds.begin(), kLineSpeeds.end(),
                     [baudRate](const LineSpeed& entry) { return entry.baudRate == baudRate; });
    if (found == kLineSpeeds.end()) {
        return std::nullopt;
    }
    return found->code;
}

// Raises or lowers one modem line. A pseudo-terminal has no modem lines and its driver answers
// that it does not know the request (ENOTTY, or EINVAL from some drivers): that is taken as
// success, so a simulated control unit on a pseudo-terminal is driven exactly like the real
// line. Any other error means a real line could not be driven, and that is a failure.
bool ChangeModemLine(int descriptor, unsigned long request, int line)
{
    if (::ioctl(descriptor, request, &line) == 0) {
        return true;
    }
    return errno == ENOTTY || errno == EINVAL;
}

// The lock keeps a second program off the device even when it runs as root, which the tty's
// exclusive mark does not stop. It is taken before that mark, so an Open refused here leaves
// the other holder's mark alone.
bool LockDevice(int descriptor)
{
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

// Raw 8-bit line, one stop bit, no flow control of any kind, the modem lines left to us. The
// parity bits stay as the driver had them. A read never waits inside the driver (no minimum
// count, no VTIME, whose tenth-of-a-second grain would slow every exchange): the waits of
// Read keep the timing.
bool Configure(int descriptor, int baudRate)
{
    const auto speed = SpeedCode(baudRate);
    termios settings{};
    if (!speed || ::tcgetattr(descriptor, &settings) != 0) {
        return false;
    }
    const tcflag_t parity = settings.c_cflag & (PARENB | PARODD | CMSPAR);
    ::cfmakeraw(&settings);
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    settings.c_cflag &= ~(CSIZE | CSTOPB | CRTSCTS | PARENB | PARODD | CMSPAR);
    settings.c_cflag |= CS8 | CLOCAL | CREAD | parity;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return ::cfsetispeed(&settings, *speed) == 0 && ::cfsetospeed(&settings, *speed) == 0 &&
           ::tcsetattr(descriptor, TCSANOW, &settings) == 0;
}

// Gives the device back: our exclusive mark off (another holder of the tty may stay), then the
// descriptor, which also drops the lock. True when the descriptor closed cleanly.
bool ReleaseDevice(int descriptor)
{
    ::ioctl(descriptor, TIOCNXCL);
    return ::close(descriptor) == 0;
}

// What a failed write says of the device: these errors come from a device that is no longer
// there (a hung-up tty, a removed USB adapter), not from one that is slow or refuses a byte.
bool DeviceGoneError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

std::string PortName(int portNumber, const std::string& devicePath)
{
    return "Porta COM" + std::to_string(portNumber) + " (" + devicePath + ")";
}

}  // namespace

cPort::cPort(int portNumber, int baudRate, std::string devicePath, DescriptorWaiter& waiter,
             const EventLog* log)
    : portNumber_(portNumber),
      baudRate_(baudRate),
      devicePath_(std::move(devicePath)),
      waiter_(waiter),
      log_(log)
{
}

cPort::~cPort()
{
    if (IsOpen()) {
        Close();
    }
}

bool cPort::Open()
{
    if (portNumber_ < kFirstPortNumber || portNumber_ > kLastPortNumber || IsOpen()) {
        return false;
    }
    descriptor_ = OpenDevice();
    gone_ = false;
    return IsOpen();
}

// The device opened, locked, marked exclusive and configured, with DTR then RTS raised (Close
// brings them down in reverse order); -1 when any of it failed, with nothing left held.
int cPort::OpenDevice() const
{
    const int descriptor = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    if (!LockDevice(descriptor)) {
        ::close(descriptor);
        return -1;
    }
    if (::ioctl(descriptor, TIOCEXCL) != 0 || !Configure(descriptor, baudRate_) ||
        !ChangeModemLine(descriptor, TIOCMBIS, TIOCM_DTR) ||
        !ChangeModemLine(descriptor, TIOCMBIS, TIOCM_RTS)) {
        ReleaseDevice(descriptor);
        return -1;
    }
    return descriptor;
}

bool cPort::Release()
{
    const bool closed = ReleaseDevice(descriptor_);
    descriptor_ = -1;
    return closed;
}

bool cPort::Close()
{
    if (!IsOpen()) {
        return false;
    }
    if (gone_) {
        // Nothing left to lower: only the number the port kept goes.
        Release();
        gone_ = false;
        return false;
    }
    // The device is released even when the lines cannot be lowered (a vanished device): a port
    // kept open for that would stay locked until the program ends.
    const bool rtsLowered = ChangeModemLine(descriptor_, TIOCMBIC, TIOCM_RTS);
    const bool dtrLowered = ChangeModemLine(descriptor_, TIOCMBIC, TIOCM_DTR);
    const bool released = Release();
    return rtsLowered && dtrLowered && released;
}

// The device is let go at once: a USB adapter keeps its device node, and comes back under
// another one, for as long as a program holds the old one. The port's number is kept, now on
// /dev/null, so that a read or write another thread has under way never lands on a file the
// program opened since. Without /dev/null the dead device stays held until it is back.
void cPort::Vanished(unsigned generation)
{
    const std::lock_guard lock(presenceMutex_);
    if (gone_ || generation != generation_) {
        return;
    }
    gone_ = true;
    nextAttempt_ = Clock::now() + kReopenInterval;
    const int placeholder = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (placeholder >= 0) {
        ::ioctl(descriptor_, TIOCNXCL);
        ::dup3(placeholder, descriptor_, O_CLOEXEC);
        ::close(placeholder);
    }
    Note("scollegata");
}

// The device comes back in the state a fresh Open leaves it; the user of the port learns it
// from the exchanges that start to succeed again, as after a unit switched off and on.
bool cPort::Present()
{
    if (!gone_) {
        return true;
    }
    const std::unique_lock lock(presenceMutex_, std::try_to_lock);
    if (!lock.owns_lock() || !gone_ || Clock::now() < nextAttempt_) {
        return !gone_;
    }
    nextAttempt_ = Clock::now() + kReopenInterval;
    const int fresh = OpenDevice();
    if (fresh < 0) {
        return false;
    }
    ::dup3(fresh, descriptor_, O_CLOEXEC);
    ::close(fresh);
    ++generation_;
    gone_ = false;
    Note("ricollegata");
    return true;
}

void cPort::Note(std::string_view what) const
{
    if (log_ != nullptr) {
        log_->WriteLog(PortName(portNumber_, devicePath_) + " " + std::string(what) + "\r\n");
    }
}

bool cPort::Write(std::string_view text)
{
    if (!IsOpen() || !Present()) {
        return false;
    }
    const unsigned generation = generation_;
    const std::string_view sent = text.substr(0, kMaximumLineTransfer);
    const auto deadline = Clock::now() + kWriteDeadline;
    std::size_t written = 0;
    while (written < sent.size()) {
        const ssize_t count = ::write(descriptor_, sent.data() + written, sent.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN && Clock::now() < deadline &&
                   PollWritable(descriptor_, deadline)) {
            continue;
        } else {
            // A vanished device, any other error, or a device still full at the deadline.
            if (count < 0 && DeviceGoneError(errno)) {
                Vanished(generation);
            }
            return false;
        }
    }
    return true;
}

// The whole read lasts at most one millisecond per byte asked for plus one; once a byte has
// arrived it also ends when the next one is more than a millisecond late.
bool cPort::Read(std::size_t maxCount, std::string& text)
{
    const std::size_t wanted = std::clamp<std::size_t>(maxCount, 1, kMaximumLineTransfer);
    const auto lastMoment =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(wanted) + 1);
    if (!IsOpen() || !Present()) {
        WaitOut(lastMoment);
        return false;
    }
    const unsigned generation = generation_;
    auto deadline = lastMoment;
    std::array<char, kMaximumLineTransfer> buffer{};
    std::size_t received = 0;
    bool hungUp = false;
    while (received < wanted && waiter_.WaitReadable(descriptor_, deadline)) {
        const ssize_t count = ::read(descriptor_, buffer.data() + received, wanted - received);
        if (count > 0) {
            received += static_cast<std::size_t>(count);
            deadline = std::min(lastMoment, Clock::now() + kByteGap);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The line has no minimum count, so a live device never reads nothing once it has
            // reported itself readable: it has hung up. That, like any other error, ends the
            // read instead of being retried.
            hungUp = true;
            break;
        } else if (Clock::now() >= deadline) {
            // A wait past the deadline still reports a ready descriptor, so an interrupted or
            // empty read is retried only while time is left.
            break;
        }
    }
    if (hungUp) {
        Vanished(generation);
        if (received == 0) {
            WaitOut(lastMoment);
        }
    }
    text.append(buffer.data(), received);
    return received > 0;
}

// A closed port, or one whose device has gone, has nothing to wait on: its reads wait out
// their own time.
bool cPort::WaitReadable(std::chrono::microseconds longest)
{
    return !IsOpen() || !Present() || waiter_.WaitReadable(descriptor_, Clock::now() + longest);
}

// A port that is closed or gone reads nothing in the time a read takes, as a silent line
// does: the callers loop on reads until their deadlines, and an instant failure would make
// them spin.
void cPort::WaitOut(Clock::time_point lastMoment)
{
    constexpr int kNoDescriptor = -1;
    while (Clock::now() < lastMoment && !waiter_.WaitReadable(kNoDescriptor, lastMoment)) {
    }
}

}  // namespace ortavel
