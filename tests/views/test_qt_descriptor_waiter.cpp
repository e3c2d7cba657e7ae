#include "workstation/ui/qt_descriptor_waiter.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "base/numbers.h"
#include "link/cport.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/link_clock.h"
#include "operator/entry_gate.h"
#include "operator/gated_watch.h"
#include "operator/main_menu.h"
#include "operator/ui/qt_text.h"
#include "support/scripted_ui.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_readiness.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using view_tests::kViewPatience;
using view_tests::MessageBoxAnswerer;
using view_tests::Occurrences;
using view_tests::RunEventLoopUntil;
using view_tests::WorkingFolder;

// A pipe standing for the serial line: the test writes the unit's bytes into one end.
class Pipe {
public:
    Pipe()
    {
        if (::pipe(ends_.data()) != 0) {
            ADD_FAILURE() << "pipe";
        }
    }
    ~Pipe()
    {
        for (int end : ends_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return ends_[0]; }
    void WriteByte() { EXPECT_EQ(::write(ends_[1], "A", 1), 1); }
    void HangUp()
    {
        ::close(ends_[1]);
        ends_[1] = -1;
    }

private:
    std::array<int, 2> ends_{-1, -1};
};

// Times the event loop went to sleep: a loop that spins makes thousands a second.
class SleepCounter {
public:
    SleepCounter()
    {
        connection_ =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, [this] { ++count_; });
    }
    ~SleepCounter() { QObject::disconnect(connection_); }
    int Count() const { return count_; }

private:
    QMetaObject::Connection connection_;
    int count_ = 0;
};

class QtDescriptorWaiterTest : public ::testing::Test {
protected:
    bool WaitFor(int fd, Clock::duration timeout)
    {
        return waiter_.WaitReadable(fd, Clock::now() + timeout);
    }

    testing::ScriptedUi ui_;
    EntryGate gate_{ui_};
    QtDescriptorWaiter waiter_{gate_};
    Pipe line_;
};

TEST_F(QtDescriptorWaiterTest, ByteArrivingDuringTheWaitEndsItReadable)
{
    bool gateClosed = false;
    QTimer::singleShot(20, [&] {
        gateClosed = gate_.Waiting();
        line_.WriteByte();
    });
    EXPECT_TRUE(WaitFor(line_.ReadEnd(), 10s));
    EXPECT_TRUE(gateClosed);
    EXPECT_FALSE(gate_.Waiting());
}

TEST_F(QtDescriptorWaiterTest, HangUpDuringTheWaitCountsAsReadable)
{
    QTimer::singleShot(20, [&] { line_.HangUp(); });
    EXPECT_TRUE(WaitFor(line_.ReadEnd(), 10s));
}

TEST_F(QtDescriptorWaiterTest, PassedDeadlineLooksOnceWithoutRunningTheLoop)
{
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    EXPECT_FALSE(WaitFor(line_.ReadEnd(), -1ms));
    EXPECT_FALSE(WaitFor(-1, 0ms));
    line_.WriteByte();
    EXPECT_TRUE(WaitFor(line_.ReadEnd(), -1ms));
    EXPECT_TRUE(WaitFor(line_.ReadEnd(), 10s));  // already there: no loop either
    EXPECT_FALSE(loopRan);
    QCoreApplication::processEvents();
}

// What the operator does meanwhile goes on: timers fire, the window repaints, keys reach an
// open field.
class PaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

TEST_F(QtDescriptorWaiterTest, SilentLineEndsAtTheDeadlineWithTheWindowAlive)
{
    PaintCounter window;
    QLineEdit field(&window);
    window.show();
    ASSERT_TRUE(RunEventLoopUntil([&] { return window.Paints > 0; }, kViewPatience,
                                  "the window's first paint"));
    const int paintsBefore = window.Paints;

    int timerShots = 0;
    QTimer other;
    other.callOnTimeout([&] {
        ++timerShots;
        window.update();
    });
    other.start(10);
    for (const char* key : {"a", "b", "c"}) {
        QCoreApplication::postEvent(
            &field, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key));
    }

    EXPECT_FALSE(WaitFor(line_.ReadEnd(), 150ms));
    EXPECT_GE(timerShots, 3);
    EXPECT_GT(window.Paints, paintsBefore);
    EXPECT_EQ(field.text(), "abc");
}

TEST_F(QtDescriptorWaiterTest, NoDescriptorWaitsForTheDeadlineOnly)
{
    int timerShots = 0;
    QTimer other;
    other.callOnTimeout([&] { ++timerShots; });
    other.start(10);
    EXPECT_FALSE(WaitFor(-1, 100ms));
    EXPECT_GE(timerShots, 2);
}

// The supervision loop's timer and idle pass keep coming during a long silent wait; they are
// kept, one of each, and run once the loop has control again, not from inside the wait.
TEST_F(QtDescriptorWaiterTest, Timer1AndIdlePassDuringAWaitRunOnceAfterItWithoutSpinning)
{
    int ticks = 0;
    int passes = 0;
    std::optional<LoopDriver> driver;
    driver.emplace([&] { gate_.RunPeriodic(PeriodicEntry::Timer1, [&] { ++ticks; }); },
                   [&] { gate_.RunPeriodic(PeriodicEntry::IdlePass, [&] { ++passes; }); });
    driver->StartTimer1();

    const SleepCounter sleeps;
    bool readable = true;
    gate_.Run([&] { readable = WaitFor(line_.ReadEnd(), 450ms); });
    EXPECT_FALSE(readable);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(passes, 0);
    // About four ticks, each with a pass: a few sleeps each. A spinning wait makes thousands.
    EXPECT_LT(sleeps.Count(), 60);

    driver.reset();  // no further ticks: what runs now is what was kept
    RunEventLoopUntil([&] { return ticks > 0 && passes > 0; }, kViewPatience,
                      "the kept tick and pass");
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(gate_.Deferring());
}

// A remote client that keeps sending while the unit is silent: its socket stays readable all
// through the wait. Its read is kept once and runs once after the wait, with every byte, and
// the wait sleeps meanwhile; a watch left on woke the loop for the same bytes thousands of
// times, keeping a read each time.
TEST_F(QtDescriptorWaiterTest, ClientSendingDuringAWaitIsReadOnceAfterItWithoutSpinning)
{
    std::array<int, 2> client{-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, client.data()), 0);
    QtReadiness readiness;
    int reads = 0;
    std::string received;
    const auto read = [&] {
        ++reads;
        std::array<char, 64> buffer{};
        for (ssize_t got = 0; (got = ::read(client[0], buffer.data(), buffer.size())) > 0;) {
            received.append(buffer.data(), static_cast<std::size_t>(got));
        }
    };
    const GatedWatch watch(readiness, gate_, client[0], read);
    std::size_t sent = 0;
    QTimer trickle;
    trickle.callOnTimeout([&] { sent += static_cast<std::size_t>(::write(client[1], "x", 1)); });
    trickle.start(50);

    const SleepCounter sleeps;
    EXPECT_FALSE(WaitFor(line_.ReadEnd(), 450ms));
    trickle.stop();
    EXPECT_EQ(reads, 0);
    EXPECT_LT(sleeps.Count(), 60);

    RunEventLoopUntil([&] { return reads > 0; }, kViewPatience, "the kept read");
    EXPECT_EQ(reads, 1);
    EXPECT_GT(sent, 4U);
    EXPECT_EQ(received, std::string(sent, 'x'));
    EXPECT_FALSE(gate_.Deferring());

    // Watched again: the client's next byte is read as it comes.
    EXPECT_EQ(::write(client[1], "y", 1), 1);
    RunEventLoopUntil([&] { return reads > 1; }, kViewPatience, "the next read");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(received, std::string(sent, 'x') + "y");
    ::close(client[0]);
    ::close(client[1]);
}

// A unit that takes its time over the echo, on a real port waiting in the event loop: the echo
// wait sleeps until the byte comes. Reading alone, it woke every couple of milliseconds, well
// over a hundred times in the 300 ms.
TEST_F(QtDescriptorWaiterTest, EchoWaitOfASlowUnitSleepsUntilTheEcho)
{
    int unitEnd = -1;
    int deviceEnd = -1;
    ASSERT_EQ(::openpty(&unitEnd, &deviceEnd, nullptr, nullptr, nullptr), 0);
    const std::string device = ::ttyname(deviceEnd);
    const WorkingFolder folder;
    SteadyLinkClock clock;
    const EventLog log(folder.Path() / "lm3.log", [] { return LocalDateTime{}; });
    cVX40 link(std::make_unique<cPort>(1, 19200, device, waiter_), clock, log, ui_);
    ASSERT_TRUE(link.Open());

    QTimer::singleShot(300, [&] { EXPECT_EQ(::write(unitEnd, "V", 1), 1); });
    const SleepCounter sleeps;
    EXPECT_TRUE(link.Transact("V\r", TransactMode::CharacterEcho));
    EXPECT_LT(sleeps.Count(), 10);

    link.Close();
    ::close(deviceEnd);
    ::close(unitEnd);
}

TEST_F(QtDescriptorWaiterTest, ErrorOfAKeptEntryIsShownAfterTheWait)
{
    QTimer::singleShot(10, [&] { gate_.Run([] { throw RangeError(); }); });
    EXPECT_FALSE(WaitFor(-1, 60ms));
    EXPECT_TRUE(ui_.Shown.empty());
    RunEventLoopUntil([this] { return !ui_.Shown.empty(); }, kViewPatience, "the error shown");
    EXPECT_EQ(ui_.Shown, std::vector<std::string>{"ERROR Range check error"});
}

TEST_F(QtDescriptorWaiterTest, OtherThreadsWaitInPollOutsideTheGate)
{
    bool silent = true;
    bool readable = false;
    bool gateClosed = false;
    std::thread other([&] {
        silent = !waiter_.WaitReadable(line_.ReadEnd(), Clock::now() + 30ms);
        gateClosed = gate_.Waiting();
        line_.WriteByte();
        readable = waiter_.WaitReadable(line_.ReadEnd(), Clock::now() + 10s);
    });
    other.join();
    EXPECT_TRUE(silent);
    EXPECT_TRUE(readable);
    EXPECT_FALSE(gateClosed);
}

TEST_F(QtDescriptorWaiterTest, ProgramEndingDuringAWaitFinishesItInPoll)
{
    std::thread unit;
    QTimer::singleShot(10, [&] {
        QCoreApplication::exit(0);
        unit = std::thread([&] {
            std::this_thread::sleep_for(50ms);
            line_.WriteByte();
        });
    });
    EXPECT_TRUE(WaitFor(line_.ReadEnd(), 10s));
    unit.join();
    EXPECT_FALSE(WaitFor(-1, 20ms));

    // Let the application's loop run and end once, which clears the order to end.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

// The main window over a Workstation whose exchanges wait in the event loop.
class MainWindowWaitTest : public ::testing::Test {
protected:
    MainWindowWaitTest()
    {
        ui_.AttachMainWindow(&window_);
        ui_.AttachGate(&workstation_.Gate());
        window_.show();
        workstation_.Gate().Run([this] { workstation_.FormShow(); });
    }

    // An exchange with a silent unit, run by an entry point as the loop's pass would; during
    // it, `meanwhile` acts as the operator.
    void SilentExchange(const std::function<void()>& meanwhile)
    {
        QTimer::singleShot(10, &window_, meanwhile);
        workstation_.Gate().Run(
            [this] { EXPECT_FALSE(waiter_.WaitReadable(line_.ReadEnd(), Clock::now() + 80ms)); });
    }

    QAction* Action(MenuItem item) const
    {
        return window_.findChild<QAction*>(ToQString(MenuItemSpecOf(item).ObjectName));
    }

    std::string Log() const { return folder_.Read("lm3.log"); }

    WorkingFolder folder_;
    MessageBoxAnswerer answerer_;
    QtUi ui_;
    Workstation workstation_{ui_, folder_.Setup()};
    QtDescriptorWaiter waiter_{workstation_.Gate()};
    TMain window_{workstation_};
    Pipe line_;
};

TEST_F(MainWindowWaitTest, MenuCommandChosenDuringAWaitRunsAfterIt)
{
    SilentExchange([this] { Action(MenuItem::FineFine)->trigger(); });
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(folder_.Read("ov7.tmp"), "");

    RunEventLoopUntil([this] { return !window_.isVisible(); }, kViewPatience, "the window closed");
    EXPECT_FALSE(window_.isVisible());
    EXPECT_NE(folder_.Read("ov7.tmp").find("9999"), std::string::npos);
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3\r\n"), 1);
}

TEST_F(MainWindowWaitTest, ClosingTheWindowDuringAWaitClosesItAfterwardsWithOneTeardown)
{
    SilentExchange([this] {
        window_.close();
        window_.close();
        ui_.CloseMainWindow();
    });
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3"), 0);

    RunEventLoopUntil([this] { return !window_.isVisible(); }, kViewPatience, "the window closed");
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3\r\n"), 1);
    window_.close();
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3\r\n"), 1);
}

}  // namespace
}  // namespace ortavel
