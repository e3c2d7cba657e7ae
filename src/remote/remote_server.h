// The remote technician's server: listens from start-up to the exit, accepts a bounded number
// of connections, hands each receive event to the session and puts its replies on the wire.
// Every event enters the program through the entry point the workstation gives it, as any
// other event of the event loop does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "operator/gated_watch.h"
#include "platform/readiness_watch.h"
#include "platform/tcp_socket.h"
#include "remote/remote_session.h"

namespace ortavel {

class EntryGate;
class EventLog;
class Ui;
struct PlatformSettings;

// More connections than this are closed as soon as they come: the technician needs one, and a
// flood of them must not take the program's descriptors.
constexpr std::size_t kMostRemoteConnections = 8;
// What one receive event reads at most; a line is far shorter, and the rest of an event is
// not kept anyway.
constexpr std::size_t kLargestRemoteRead = 4096;

class RemoteServer {
public:
    RemoteServer(RemoteSession& session, const EventLog& log);
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Listens as the platform settings say (port 0: no server). A port that cannot be had is
    // logged and the program goes on without the server. The sockets' events enter the program
    // through the gate, and the main window is redrawn after every event that may have changed
    // the panel.
    void Start(const PlatformSettings& settings, ReadinessWatcher& watcher, EntryGate& gate,
               Ui& ui);
    void Stop();
    // The port listened on; 0 when not listening.
    int Port() const { return listener_ ? listener_->Port() : 0; }
    std::size_t ConnectionCount() const { return connections_.size(); }

    // Lines for the first connection, each ended by CR LF; false when there is none.
    bool SendToFirst(const std::vector<std::string>& lines);

private:
    struct Connection {
        std::unique_ptr<TcpConnection> Socket;
        std::unique_ptr<GatedWatch> Watch;
    };

    void AcceptWaiting();
    void ReceiveFrom(TcpConnection* socket);
    void Send(TcpConnection& socket, const std::vector<std::string>& lines);
    void Drop(TcpConnection* socket);
    void Changed();

    RemoteSession& session_;
    const EventLog& log_;
    ReadinessWatcher* watcher_ = nullptr;
    // Both given by Start, before any event can arrive.
    EntryGate* gate_ = nullptr;
    Ui* ui_ = nullptr;
    std::unique_ptr<TcpListener> listener_;
    std::unique_ptr<GatedWatch> listenerWatch_;
    std::vector<Connection> connections_;
    bool refusing_ = false;  // connections are being refused, and the log has said so
};

}  // namespace ortavel
