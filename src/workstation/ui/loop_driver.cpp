// Why the idle pass cannot spin
//
// A pass is posted only from aboutToBlock, only when `passDue_` is set, and posting clears it;
// so every pass needs its own cause. The causes are exactly two:
//   - a Timer1 tick (ten a second);
//   - an event delivered while no pass is "echoing": from the start of a pass until a marker
//     event it posts at its end, at the lowest priority, comes back. Everything the pass
//     posts (repaints, layout requests, deferred calls) is queued ahead of that marker, and
//     whatever those events send in turn is delivered while they are, so none of it counts.
// A pass therefore never causes the next one, through its own posted event or through what it
// draws: passes are bounded by Timer1's ticks plus the events that come from outside the
// program (input, sockets, window system, other threads). An outside event that happens to
// land inside an echo is not lost for good: Timer1 brings a pass within 100 ms.
// While a pass holds a nested loop open (a message box), only Timer1 brings further passes,
// which keeps supervision going under the box at ten passes a second. A wait on the control
// unit is such a nested loop too: there the entry gate keeps the passes and ticks it is
// handed, one of each, for when the wait is over.

#include "workstation/ui/loop_driver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <limits>
#include <utility>

#include "workstation/workstation.h"

namespace ortavel {

namespace {

constexpr int kTimer1IntervalMs = 100;

QEvent::Type IdlePassEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type EchoEndEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

LoopDriver::LoopDriver(Workstation& workstation, QObject* parent)
    : LoopDriver(
          [&workstation] {
              workstation.Gate().RunPeriodic(PeriodicEntry::Timer1,
                                             [&workstation] { workstation.Watch().Timer1Timer(); });
          },
          [&workstation] {
              workstation.Gate().RunPeriodic(PeriodicEntry::IdlePass,
                                             [&workstation] { workstation.Watch().IdlePass(); });
          },
          parent)
{
}

LoopDriver::LoopDriver(std::function<void()> timer1Tick, std::function<void()> idlePass,
                       QObject* parent)
    : QObject(parent), timer1Tick_(std::move(timer1Tick)), idlePass_(std::move(idlePass))
{
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(kTimer1IntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &LoopDriver::OnTimer1);
}

void LoopDriver::StartTimer1()
{
    timer1_.start();
    // Both calls replace an earlier registration, so a second start adds no second hook.
    QCoreApplication::instance()->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock,
            this, &LoopDriver::OnAboutToBlock,
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
}

bool LoopDriver::eventFilter(QObject* watched, QEvent* event)
{
    // Our own pass and marker events go to this object and are handled in event().
    if (watched != this && passesAwaitingEcho_ == 0) {
        passDue_ = true;
    }
    return QObject::eventFilter(watched, event);
}

bool LoopDriver::event(QEvent* event)
{
    if (event->type() == IdlePassEventType()) {
        RunIdlePass();
        return true;
    }
    if (event->type() == EchoEndEventType()) {
        --passesAwaitingEcho_;
        return true;
    }
    return QObject::event(event);
}

void LoopDriver::OnTimer1()
{
    timer1Tick_();
    passDue_ = true;
}

void LoopDriver::OnAboutToBlock()
{
    if (!passDue_ || passPosted_) {
        return;
    }
    passDue_ = false;
    passPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(IdlePassEventType()));
}

void LoopDriver::RunIdlePass()
{
    passPosted_ = false;
    ++passesAwaitingEcho_;
    idlePass_();
    QCoreApplication::postEvent(this, new QEvent(EchoEndEventType()),
                                std::numeric_limits<int>::min());
}

}  // namespace ortavel
