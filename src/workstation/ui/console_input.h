// Standard input of the headless console: lines are read as they arrive, without ever
// blocking the event loop, and handed to the console.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

namespace ortavel {

class HeadlessConsole;

class ConsoleInput : public QObject {
public:
    ConsoleInput(HeadlessConsole& console, std::function<void()> linesArrived,
                 QObject* parent = nullptr);

    // Takes whatever is waiting on standard input now; never waits.
    void PullWaitingInput();

private:
    void ReadAvailable();

    HeadlessConsole& console_;
    std::function<void()> linesArrived_;
    QSocketNotifier notifier_;
    bool ended_ = false;
};

}  // namespace ortavel
