/*
 * Lets a second windowed start bring the running workstation's window forward over a local socket
 * named after the lock file. The listener reads one line from each connection. On the show line it
 * shows and raises its window and writes the ok line back; then it disconnects. ShowRunningWindow
 * sends that line and waits for the answer, with each step bounded by the same wait.
 */
#include "workstation/ui/running_instance.h"

#include <QLocalSocket>
#include <QWidget>

namespace ortavel {

namespace {

// This limit applies to each step on its own (connect, write, each read), not to the whole
// exchange.
constexpr int kAnswerWaitMs = 2000;
const QByteArray kShowRequest = "mostra\n";
const QByteArray kShownAnswer = "ok\n";

}  // namespace

QString RunningInstanceSocket(const std::filesystem::path& lockFile)
{
    return QString::fromStdString(lockFile.string() + ".socket");
}

RunningInstanceListener::RunningInstanceListener(const std::filesystem::path& lockFile,
                                                 QWidget& window)
    : window_(window)
{
    const QString name = RunningInstanceSocket(lockFile);
    // Whoever holds the lock owns the socket: one left by a workstation that crashed goes.
    QLocalServer::removeServer(name);
    // The lock is shared by every user of the machine, and so is the way to the window.
    server_.setSocketOptions(QLocalServer::WorldAccessOption);
    server_.listen(name);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // A partial line waits for more bytes; readyRead fires again when they arrive.
                if (!client->canReadLine()) {
                    return;
                }
                if (client->readLine() == kShowRequest) {
                    ShowWindow();
                    client->write(kShownAnswer);
                }
                // Any other line gets no answer, so the asker's read times out or meets the
                // disconnect and returns false.
                client->disconnectFromServer();
            });
        }
    });
}

void RunningInstanceListener::ShowWindow()
{
    // Clearing only the minimized bit keeps a maximized state for when the window comes back.
    if (window_.isMinimized()) {
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    }
    window_.show();
    window_.raise();
    window_.activateWindow();
}

bool ShowRunningWindow(const std::filesystem::path& lockFile)
{
    QLocalSocket socket;
    socket.connectToServer(RunningInstanceSocket(lockFile));
    if (!socket.waitForConnected(kAnswerWaitMs)) {
        return false;
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerWaitMs)) {
            return false;
        }
    }
    return socket.readLine() == kShownAnswer;
}

}  // namespace ortavel
