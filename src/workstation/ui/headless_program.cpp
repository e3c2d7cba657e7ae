#include "workstation/ui/headless_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <iostream>

#include "workstation/headless_console.h"
#include "workstation/ui/console_input.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/qt_desktop.h"
#include "workstation/ui/qt_readiness.h"
#include "workstation/ui/running_instance.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

// Runs the console's commands one after the other, once start-up is over and until the
// "window" is closed. Each command is an entry point and goes through the entry gate, as a
// menu choice in the window does. The console's waits on the unit are plain poll() calls, so
// the gate never holds one back; should it, the command would run in its turn all the same.
class CommandRunner {
public:
    CommandRunner(HeadlessConsole& console, Workstation& workstation)
        : console_(console), workstation_(workstation)
    {
    }

    void Start()
    {
        started_ = true;
        RunPending();
    }

    void RunPending()
    {
        if (!started_ || running_) {
            return;
        }
        running_ = true;
        while (!closed_) {
            const auto command = console_.NextCommand();
            if (!command) {
                break;
            }
            Run(*command);
        }
        running_ = false;
    }

    void CloseWindow()
    {
        workstation_.Gate().Run([this] {
            if (closed_) {
                return;
            }
            closed_ = true;
            // Asked first, so that the program ends even when the teardown fails.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            workstation_.FormClose();
        });
    }

private:
    void Run(const ConsoleCommand& command)
    {
        switch (command.What) {
            case ConsoleCommand::Kind::Menu:
                if (!workstation_.MainWindow().Menu.Reachable(command.Item)) {
                    std::cerr << "voce di menu disabilitata: " << MenuPath(command.Item)
                              << std::endl;
                    return;
                }
                workstation_.Gate().Run(
                    [this, item = command.Item] { workstation_.Session().RunMenu(item); });
                return;
            case ConsoleCommand::Kind::Exit:
                workstation_.Gate().Run([this] { workstation_.FineClick(); });
                return;
            case ConsoleCommand::Kind::Close:
                CloseWindow();
                return;
            case ConsoleCommand::Kind::History:
                workstation_.Gate().Run([this, command] {
                    workstation_.Databases().WriteHistory(command.FirstDay, command.LastDay,
                                                          command.File);
                });
                return;
            case ConsoleCommand::Kind::Events:
                workstation_.Gate().Run([this, command] {
                    console_.PrintEvents(workstation_.Databases().ReadEvents(command.Events));
                });
                return;
            case ConsoleCommand::Kind::Acknowledge:
                workstation_.Gate().Run([this] { workstation_.Watch().AcknowledgeAlarms(); });
                return;
            case ConsoleCommand::Kind::Login:
                workstation_.Gate().Run([this, command] {
                    workstation_.Session().LogIn(command.UserName, command.Pin);
                });
                return;
            case ConsoleCommand::Kind::Logout:
                workstation_.Gate().Run([this] { workstation_.Session().LogOut(); });
                return;
        }
    }

    HeadlessConsole& console_;
    Workstation& workstation_;
    bool started_ = false;
    bool running_ = false;
    bool closed_ = false;
};

// The console's side of the Qt event loop: the driver's timer, the command runner's "window",
// the input waiting on standard input, and nested event loops for a view kept open.
class QtConsoleRunner : public ConsoleRunner {
public:
    QtConsoleRunner(LoopDriver& driver, CommandRunner& commands, ConsoleInput& input)
        : driver_(driver), commands_(commands), input_(input)
    {
    }

    void StartTimer1() override { driver_.StartTimer1(); }
    void CloseMainWindow() override { commands_.CloseWindow(); }
    void Terminate() override
    {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    void PullInput() override { input_.PullWaitingInput(); }
    void KeepViewOpen(std::chrono::milliseconds duration) override
    {
        QEventLoop loop;
        QTimer::singleShot(duration, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    LoopDriver& driver_;
    CommandRunner& commands_;
    ConsoleInput& input_;
};

}  // namespace

int RunHeadlessProgram(const WorkstationSetup& setup)
{
    // Taken before anything is read or written: a refused start leaves no trace.
    SingleInstanceLock instanceLock;
    if (!instanceLock.TryAcquire(setup.LockFile)) {
        std::cerr << kAlreadyRunning;
        return 1;
    }
    HeadlessConsole console(std::cout, std::cerr);
    // Printouts go to PDF files, without a dialog.
    QtDesktop desktop(setup.WorkingFolder);
    QtReadiness readiness;
    WorkstationSetup running = setup;
    running.Desktop = &desktop;
    running.Readiness = &readiness;
    running.LockFile.clear();
    Workstation workstation(console, running);
    LoopDriver driver(workstation);
    CommandRunner runner(console, workstation);
    ConsoleInput input(console, [&runner] { runner.RunPending(); });

    QtConsoleRunner consoleRunner(driver, runner, input);
    console.SetRunner(consoleRunner);

    QTimer::singleShot(0, [&] {
        workstation.Gate().Run([&workstation] { workstation.FormShow(); });
        if (workstation.QuitRequested()) {
            console.Terminate();
            return;
        }
        runner.Start();
    });
    return QCoreApplication::exec();
}

}  // namespace ortavel
