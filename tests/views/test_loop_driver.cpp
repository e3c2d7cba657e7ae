#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QTimer>

#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"

namespace ortavel {
namespace {

using view_tests::RunEventLoopFor;

// A driver whose tick and pass only count; a test may add what a pass does besides.
class LoopDriverTest : public ::testing::Test {
protected:
    LoopDriver driver_{[this] { ++ticks_; },
                       [this] {
                           ++passes_;
                           if (passBody_) {
                               passBody_();
                           }
                       }};
    int ticks_ = 0;
    int passes_ = 0;
    std::function<void()> passBody_;
};

// However long the quiet spell, passes follow Timer1's ticks and the few events of the test's
// own loop; a spinning loop would make thousands. These tests count what the driver does over a
// stretch of time, so their waits are the stretch itself, not a condition.
constexpr int kQuietMilliseconds = 300;
constexpr int kStrayPassesAllowed = 4;

TEST_F(LoopDriverTest, NoPassesBeforeTimer1Starts)
{
    QObject other;
    for (int event = 0; event < 10; ++event) {
        QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
    }
    RunEventLoopFor(150);  // a stretch in which nothing may happen
    EXPECT_EQ(ticks_, 0);
    EXPECT_EQ(passes_, 0);
}

TEST_F(LoopDriverTest, QuietLoopDoesNotSpin)
{
    driver_.StartTimer1();
    RunEventLoopFor(kQuietMilliseconds);
    EXPECT_GE(ticks_, 2);
    EXPECT_GE(passes_, 1);
    EXPECT_LE(passes_, ticks_ + kStrayPassesAllowed);
}

TEST_F(LoopDriverTest, PassThatRepaintsAndPostsDoesNotCallTheNextOne)
{
    QLabel label;
    label.show();
    QObject other;
    passBody_ = [&] {
        label.setText(QString::number(passes_));
        QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
        QTimer::singleShot(0, &other, [] {});
    };
    driver_.StartTimer1();
    RunEventLoopFor(kQuietMilliseconds);
    EXPECT_GE(passes_, 1);
    EXPECT_LE(passes_, ticks_ + kStrayPassesAllowed);
}

TEST_F(LoopDriverTest, BatchOfEventsGivesOnePass)
{
    driver_.StartTimer1();
    QObject other;
    for (int event = 0; event < 100; ++event) {
        QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
    }
    RunEventLoopFor(40);  // ends before Timer1's first tick
    EXPECT_EQ(ticks_, 0);
    EXPECT_GE(passes_, 1);
    EXPECT_LE(passes_, 2);  // the batch, and perhaps the test loop's own end timer
}

TEST_F(LoopDriverTest, OutsideEventsBringPassesBetweenTicks)
{
    QTimer outside;
    int outsideEvents = 0;
    outside.callOnTimeout([&] { ++outsideEvents; });
    outside.start(10);
    driver_.StartTimer1();
    RunEventLoopFor(kQuietMilliseconds);
    EXPECT_GT(passes_, ticks_ + kStrayPassesAllowed);
    EXPECT_LE(passes_, outsideEvents + ticks_ + kStrayPassesAllowed);
}

TEST_F(LoopDriverTest, PassesGoOnUnderAModalLoopOpenedByAPass)
{
    int depth = 0;
    int nestedPasses = 0;
    bool opened = false;
    passBody_ = [&] {
        if (depth > 0) {
            ++nestedPasses;
            return;
        }
        if (opened) {
            return;
        }
        opened = true;
        ++depth;
        RunEventLoopFor(350);  // as a message box opened by the pass would
        --depth;
    };
    driver_.StartTimer1();
    ASSERT_TRUE(view_tests::RunEventLoopUntil([&] { return opened && depth == 0; },
                                              view_tests::kViewPatience,
                                              "the pass's modal loop over"));
    EXPECT_TRUE(opened);
    EXPECT_GE(nestedPasses, 2);
    EXPECT_LE(passes_, ticks_ + kStrayPassesAllowed);
}

}  // namespace
}  // namespace ortavel
