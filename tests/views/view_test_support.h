// Helpers for the view tests: running the event loop for a while, answering the message boxes
// a test provokes, and a temporary working folder for a Workstation.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
