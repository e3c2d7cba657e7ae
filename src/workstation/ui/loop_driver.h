// The supervision loop on Qt's event loop: Timer1 every 100 ms, and the idle pass once
// whenever the event loop is about to wait after handling events. Needs no window, so the
// windowed program and the headless console share it.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QEvent;

namespace ortavel {

class Workstation;

class LoopDriver : public QObject {
    Q_OBJECT

public:
    // Both entry points go through the workstation's entry gate: an error is shown and the loop
    // goes on, and during a wait on the control unit they are kept, one of each at most.
    explicit LoopDriver(Workstation& workstation, QObject* parent = nullptr);
    // The bare mechanism, with what a tick and a pass do given by the caller.
    LoopDriver(std::function<void()> timer1Tick, std::function<void()> idlePass,
               QObject* parent = nullptr);

    // Starts Timer1 and, from then on, the idle passes. Calling it again restarts Timer1.
    void StartTimer1();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnTimer1();
    void OnAboutToBlock();
    void RunIdlePass();

    std::function<void()> timer1Tick_;
    std::function<void()> idlePass_;
    QTimer timer1_;
    bool passDue_ = false;
    bool passPosted_ = false;
    int passesAwaitingEcho_ = 0;
};

}  // namespace ortavel
