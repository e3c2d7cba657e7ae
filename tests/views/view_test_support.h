// Helpers for the view tests: running the event loop until something shows (or, where a test
// shows that nothing happens, for a while), answering the message boxes a test provokes, and a
// temporary working folder for a Workstation.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_until.h"
#include "workstation/workstation.h"

namespace ortavel::view_tests {

// Runs a real event loop, as the program does, so that the loop's own signals (aboutToBlock)
// are emitted; processEvents() alone never announces a wait.
inline void RunEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A few turns of the event loop for a window to lay itself out after a change: the layout's
// requests and the texts fitted to the room are posted events, and nothing signals the last of
// them, so this is a short stretch rather than a condition.
inline void LetTheLayoutSettle()
{
    RunEventLoopFor(20);
}

// Long enough for anything a view test awaits on a loaded machine.
inline constexpr std::chrono::milliseconds kViewPatience = std::chrono::seconds(30);

// Runs the event loop until the condition holds or the time is up (testing::RunUntil, with a
// few milliseconds of the event loop as its step).
inline ::testing::AssertionResult RunEventLoopUntil(const std::function<bool()>& condition,
                                                    std::chrono::milliseconds limit,
                                                    std::string_view awaited)
{
    return testing::RunUntil(condition, limit, awaited, [] { RunEventLoopFor(10); });
}

// Gives the entry the focus as the Tab key does, and runs the event loop until the entry has
// selected its text, as entries do once the focus has arrived, so that typing replaces it.
inline ::testing::AssertionResult TabInto(QLineEdit& entry)
{
    entry.setFocus(Qt::TabFocusReason);
    return RunEventLoopUntil(
        [&entry] { return entry.hasFocus() && entry.selectedText() == entry.text(); },
        kViewPatience, "the entry's text selected");
}

struct SeenMessageBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList ButtonTexts;
};

// Watches for a modal message box and presses the chosen button (or the only one there is),
// recording what the box showed.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::No)
        : answer_(answer)
    {
        timer_.callOnTimeout([this] { AnswerOpenBox(); });
        timer_.start(5);
    }

    const std::vector<SeenMessageBox>& Seen() const { return seen_; }

private:
    void AnswerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        SeenMessageBox seen{box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* button : box->buttons()) {
            seen.ButtonTexts.append(button->text());
        }
        seen_.push_back(seen);
        QAbstractButton* button = box->button(answer_);
        (button != nullptr ? button : box->buttons().front())->click();
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
    std::vector<SeenMessageBox> seen_;
};

// A working folder of its own for each test, with its own single-instance lock file.
class WorkingFolder {
public:
    std::filesystem::path Path() const { return dir_.path().toStdString(); }

    WorkstationSetup Setup() const
    {
        WorkstationSetup setup;
        setup.WorkingFolder = Path();
        setup.LockFile = Path() / "ortavel.lock";
        return setup;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream file(Path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    QTemporaryDir dir_;
};

inline int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace ortavel::view_tests
