#include "remote/remote_server.h"

#include "operator/entry_gate.h"

#include <algorithm>

#include "config/platform_settings.h"
#include "link/event_log.h"

namespace ortavel {

RemoteServer::RemoteServer(RemoteSession& session, const EventLog& log)
    : session_(session), log_(log)
{
}

RemoteServer::~RemoteServer()
{
    Stop();
}

void RemoteServer::Start(const PlatformSettings& settings, ReadinessWatcher& watcher,
                         EntryGate& gate, Ui& ui)
{
    Stop();
    if (settings.RemotePort == 0) {
        return;
    }
    watcher_ = &watcher;
    gate_ = &gate;
    ui_ = &ui;
    auto listener = std::make_unique<TcpListener>();
    if (const auto failure = listener->Listen(settings.RemoteBindAddress, settings.RemotePort)) {
        log_.WriteLog("server remoto non avviato sulla porta " +
                      std::to_string(settings.RemotePort) + ": " + *failure + "\r\n");
        return;
    }
    listener_ = std::move(listener);
    listenerWatch_ = std::make_unique<GatedWatch>(watcher, gate, listener_->Descriptor(),
                                                  [this] { AcceptWaiting(); });
}

void RemoteServer::Stop()
{
    connections_.clear();
    listenerWatch_.reset();
    listener_.reset();
}

void RemoteServer::AcceptWaiting()
{
    if (!listener_) {
        return;
    }
    SocketError error = 0;
    while (auto accepted = listener_->Accept(error)) {
        auto socket = std::make_unique<TcpConnection>(accepted->Descriptor, accepted->Peer);
        if (connections_.size() >= kMostRemoteConnections) {
            // Once per crowd: a flood of connections must not flood the log too.
            if (!refusing_) {
                log_.WriteLog("connessioni remote rifiutate, da " + socket->Peer() +
                              " in poi: troppe\r\n");
                refusing_ = true;
            }
            continue;
        }
        TcpConnection* raw = socket.get();
        auto watch = std::make_unique<GatedWatch>(*watcher_, *gate_, raw->Descriptor(),
                                                  [this, raw] { ReceiveFrom(raw); });
        connections_.push_back({std::move(socket), std::move(watch)});
        session_.ConnectionOpened();
    }
    if (error != 0) {
        session_.SocketError(SocketErrorKind::Accepting, error);
    }
    Changed();
}

// A connection that went away while its event waited for its turn is not there any more.
void RemoteServer::ReceiveFrom(TcpConnection* socket)
{
    const auto known =
        std::any_of(connections_.begin(), connections_.end(),
                    [socket](const Connection& c) { return c.Socket.get() == socket; });
    if (!known) {
        return;
    }
    std::string bytes;
    SocketError error = 0;
    switch (socket->Read(kLargestRemoteRead, bytes, error)) {
        case TcpConnection::ReadOutcome::NothingYet:
            return;
        case TcpConnection::ReadOutcome::Closed:
            Drop(socket);
            session_.ConnectionClosed();
            break;
        case TcpConnection::ReadOutcome::Failed:
            Drop(socket);
            session_.SocketError(SocketErrorKind::Receiving, error);
            break;
        case TcpConnection::ReadOutcome::Data:
            Send(*socket, session_.Receive(bytes, socket->Peer()));
            break;
    }
    Changed();
}

void RemoteServer::Send(TcpConnection& socket, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    SocketError error = 0;
    if (!bytes.empty() && !socket.Write(bytes, error)) {
        session_.SocketError(SocketErrorKind::Sending, error);
    }
}

bool RemoteServer::SendToFirst(const std::vector<std::string>& lines)
{
    if (connections_.empty()) {
        return false;
    }
    Send(*connections_.front().Socket, lines);
    return true;
}

void RemoteServer::Drop(TcpConnection* socket)
{
    refusing_ = false;
    std::erase_if(connections_, [socket](const Connection& c) { return c.Socket.get() == socket; });
}

void RemoteServer::Changed()
{
    ui_->MainWindowChanged();
}

}  // namespace ortavel
