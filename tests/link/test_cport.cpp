#include "link/cport.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal: the port opens its device, the test plays the far end on the master and
// looks at the line settings through its own descriptor on the device.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        EXPECT_EQ(::openpty(&master_, &device_, nullptr, nullptr, nullptr), 0);
        path_ = ::ttyname(device_);
    }
    ~PseudoTerminal()
    {
        Hangup();
        ::close(device_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Path() const { return path_; }

    termios Settings() const
    {
        termios settings{};
        EXPECT_EQ(::tcgetattr(device_, &settings), 0);
        return settings;
    }
    void Apply(const termios& settings) const
    {
        EXPECT_EQ(::tcsetattr(device_, TCSANOW, &settings), 0);
    }

    void Send(const std::string& bytes) const
    {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What the port sent, up to count bytes; stops early when nothing comes for the wait.
    std::string Receive(std::size_t count, std::chrono::milliseconds wait = 5s) const
    {
        std::string received;
        pollfd entry{master_, POLLIN, 0};
        while (received.size() < count && ::poll(&entry, 1, static_cast<int>(wait.count())) == 1) {
            char buffer[1024];
            const ssize_t read = ::read(master_, buffer, sizeof buffer);
            if (read <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(read));
        }
        return received;
    }
    // The far end goes away, as an unplugged adapter would.
    void Hangup()
    {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

private:
    int master_ = -1;
    int device_ = -1;
    std::string path_;
};

// Counts the waits of a read: a read that loops without waiting shows as many calls.
class CountingWaiter : public DescriptorWaiter {
public:
    bool WaitReadable(int fd, Clock::time_point deadline) override
    {
        ++calls;
        return PollWaiter().WaitReadable(fd, deadline);
    }
    int calls = 0;
};

int OpenDescriptorCount()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

std::string Pattern(std::size_t length)
{
    std::string text;
    for (std::size_t index = 0; index < length; ++index) {
        text += static_cast<char>('!' + index % 90);
    }
    return text;
}

class CPort : public ::testing::Test {
protected:
    PseudoTerminal line;
};

TEST_F(CPort, APortNumberOutsideOneToThirtyTwoTouchesNoDevice)
{
    const termios before = line.Settings();
    for (const int portNumber : {0, 33}) {
        SCOPED_TRACE(portNumber);
        cPort port(portNumber, 19200, line.Path());
        EXPECT_FALSE(port.Open());
        EXPECT_FALSE(port.IsOpen());
    }
    const termios after = line.Settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    cPort valid(1, 19200, line.Path());
    EXPECT_TRUE(valid.Open());
}

TEST_F(CPort, OpenMakesARawLineAtTheStoredSpeedAndKeepsTheParity)
{
    termios odd = line.Settings();
    odd.c_cflag |= PARENB | PARODD;
    line.Apply(odd);
    // A pseudo-terminal keeps only part of a parity setting: what it reports is what stays.
    constexpr tcflag_t kParity = PARENB | PARODD | CMSPAR;
    const tcflag_t parity = line.Settings().c_cflag & kParity;

    for (const auto& [baudRate, code] : {std::pair{19200, B19200}, std::pair{9600, B9600}}) {
        SCOPED_TRACE(baudRate);
        cPort port(1, baudRate, line.Path());
        ASSERT_TRUE(port.Open());
        const termios settings = line.Settings();
        EXPECT_EQ(settings.c_cc[VMIN], 0);
        EXPECT_EQ(settings.c_cc[VTIME], 0);
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(settings.c_cflag & (CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(settings.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        EXPECT_EQ(settings.c_cflag & kParity, parity);
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK | ISTRIP), 0u);
        EXPECT_EQ(settings.c_oflag & OPOST, 0u);
        EXPECT_EQ(::cfgetispeed(&settings), code);
        EXPECT_EQ(::cfgetospeed(&settings), code);
        EXPECT_TRUE(port.Close());
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.Close());
    }
}

TEST_F(CPort, AFailedOpenLeavesTheDeviceFree)
{
    cPort unsupportedSpeed(1, 12345, line.Path());
    EXPECT_FALSE(unsupportedSpeed.Open());
    EXPECT_FALSE(unsupportedSpeed.IsOpen());

    cPort missingDevice(1, 19200, line.Path() + "-missing");
    EXPECT_FALSE(missingDevice.Open());

    cPort port(1, 19200, line.Path());
    EXPECT_TRUE(port.Open());
    EXPECT_FALSE(port.Open());  // already open: refused, and stays open
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(CPort, ASecondPortCannotOpenTheDeviceWhileTheFirstHoldsIt)
{
    cPort first(1, 19200, line.Path());
    cPort second(1, 19200, line.Path());
    ASSERT_TRUE(first.Open());
    EXPECT_FALSE(second.Open());
    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(second.Open());
}

TEST_F(CPort, WriteSendsAtMostTheFirstSixHundredCharacters)
{
    cPort port(1, 19200, line.Path());
    ASSERT_TRUE(port.Open());
    const std::string text = Pattern(700);
    EXPECT_TRUE(port.Write(text));
    EXPECT_EQ(line.Receive(700, 200ms), text.substr(0, 600));
}

TEST_F(CPort, ReadStopsAtItsCountWhichIsHeldBetweenOneAndSixHundred)
{
    cPort port(1, 19200, line.Path());
    ASSERT_TRUE(port.Open());
    const std::string burst = Pattern(650);
    line.Send(burst);

    std::string text = "kept";
    EXPECT_TRUE(port.Read(5, text));
    EXPECT_EQ(text, "kept" + burst.substr(0, 5));

    text.clear();
    EXPECT_TRUE(port.Read(0, text));
    EXPECT_EQ(text, burst.substr(5, 1));

    text.clear();
    EXPECT_TRUE(port.Read(700, text));
    EXPECT_EQ(text, burst.substr(6, 600));
}

TEST_F(CPort, ABurstIsReadWholeAndChunksApartAreReadSeparately)
{
    cPort port(1, 19200, line.Path());
    ASSERT_TRUE(port.Open());
    const std::string burst = Pattern(300);
    line.Send(burst);
    std::string text;
    EXPECT_TRUE(port.Read(600, text));
    EXPECT_EQ(text, burst);

    line.Send("1234");
    std::thread unit([this] {
        std::this_thread::sleep_for(100ms);
        line.Send("5\r");
    });
    std::string first;
    std::string second;
    EXPECT_TRUE(port.Read(600, first));
    EXPECT_TRUE(port.Read(600, second));
    unit.join();
    EXPECT_EQ(first, "1234");
    EXPECT_EQ(second, "5\r");
}

TEST_F(CPort, ASilentLineEndsTheReadAfterItsTimeInOneWait)
{
    CountingWaiter waiter;
    cPort port(1, 19200, line.Path(), waiter);
    ASSERT_TRUE(port.Open());
    std::string text = "kept";
    const auto start = Clock::now();
    EXPECT_FALSE(port.Read(50, text));
    EXPECT_GE(Clock::now() - start, 51ms);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(waiter.calls, 1);
}

// A vanished device reads nothing in the time a read takes, like a silent line, so that the
// callers' read loops wait instead of spinning; writes fail at once.
TEST_F(CPort, AVanishedDeviceReadsNothingAndFailsWrites)
{
    const int descriptors = OpenDescriptorCount();
    CountingWaiter waiter;
    cPort port(1, 19200, line.Path(), waiter);
    ASSERT_TRUE(port.Open());
    line.Hangup();

    std::string text;
    const auto start = Clock::now();
    EXPECT_FALSE(port.Read(600, text));
    EXPECT_GE(Clock::now() - start, 600ms);
    EXPECT_EQ(text, "");
    EXPECT_LE(waiter.calls, 3);

    EXPECT_FALSE(port.Write("A\r"));
    EXPECT_FALSE(port.Close());  // the lines cannot be lowered any more
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), descriptors - 1);  // the far end's, closed by the hang-up
}

// The device comes back as a new pseudo-terminal under the same name, as an adapter does under
// its udev link: the port opens it again by itself, no sooner than its interval allows, and
// logs the going and the coming back once each.
TEST_F(CPort, AVanishedDeviceIsOpenedAgainUnderItsName)
{
    testing::TempFolder folder;
    const EventLog log(folder / "lm3.log", [] { return LocalDateTime{2026, 3, 2, 8, 0, 0}; });
    const auto name = folder / "com3";
    auto far = std::make_unique<PseudoTerminal>();
    std::filesystem::create_symlink(far->Path(), name);
    cPort port(3, 19200, name.string(), PollWaiter(), &log);
    ASSERT_TRUE(port.Open());

    far.reset();
    std::filesystem::remove(name);
    const auto gone = Clock::now();
    EXPECT_FALSE(port.Write("A"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(port.DevicePresent());
    std::string text;
    EXPECT_FALSE(port.Read(5, text));
    EXPECT_TRUE(port.WaitReadable(1s));  // nothing to wait on: the read keeps its own time

    far = std::make_unique<PseudoTerminal>();
    std::filesystem::create_symlink(far->Path(), name);
    while (!port.Write("B")) {
        ASSERT_LT(Clock::now() - gone, 5s);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(Clock::now() - gone, cPort::kReopenInterval);
    EXPECT_TRUE(port.DevicePresent());
    EXPECT_EQ(far->Receive(1), "B");
    far->Send("ok");
    EXPECT_TRUE(port.Read(2, text));
    EXPECT_EQ(text, "ok");

    const std::string portName = "Porta COM3 (" + name.string() + ")";
    EXPECT_EQ(folder.Read("lm3.log"), "02/03/2026 08:00:00 | " + portName +
                                          " scollegata\r\n02/03/2026 08:00:00 | " + portName +
                                          " ricollegata\r\n");
    EXPECT_TRUE(port.Close());
}

TEST_F(CPort, APortThatIsNotOpenFailsEveryOperation)
{
    cPort port(1, 19200, line.Path());
    std::string text;
    EXPECT_FALSE(port.Write("A\r"));
    const auto start = Clock::now();
    EXPECT_FALSE(port.Read(10, text));
    EXPECT_GE(Clock::now() - start, 10ms);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(port.Close());
}

}  // namespace
}  // namespace ortavel
