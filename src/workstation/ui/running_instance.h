// The workstation already running on this machine, as a second start meets it. The running
// windowed program listens on a local socket beside the single-instance lock file; a second
// windowed start asks it there to bring its window to the front, as desktop programs do, and
// ends. A headless workstation does not listen: it has no window to show.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <filesystem>

class QWidget;

namespace ortavel {

// The socket's path: the lock file's, with ".socket" added.
QString RunningInstanceSocket(const std::filesystem::path& lockFile);

// Held by the windowed program that holds the lock, for as long as its window is open.
class RunningInstanceListener : public QObject {
    Q_OBJECT

public:
    RunningInstanceListener(const std::filesystem::path& lockFile, QWidget& window);

private:
    void ShowWindow();

    QWidget& window_;
    QLocalServer server_;
};

// Asks the running workstation to bring its window to the front; false when none answered
// (it is headless, or ending).
bool ShowRunningWindow(const std::filesystem::path& lockFile);

// What a start refused by the lock prints on standard error.
inline constexpr const char* kAlreadyRunning =
    "Ortavel è già in funzione su questa macchina: avvio annullato\n";

}  // namespace ortavel
