// The remote technician's server: listens from start-up to the exit, accepts a bounded number
// of connections, hands each receive event to the session and puts its replies on the wire.
// Every event enters the program through the entry point the workstation gives it, as any
// other event of the event loop does. Nothing here waits on a peer: replies that do not fit
// the socket wait in a bounded queue, sent as the peer reads, and a peer that stops reading,
// keeps sending wrong greetings or never logs in is closed. Where the installation asks for the
// operator's consent, a technician logs in only while it allows and is closed when it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/link_clock.h"
#include "operator/gated_watch.h"
#include "platform/readiness_watch.h"
#include "platform/tcp_socket.h"
#include "remote/login_throttle.h"
#include "remote/remote_consent.h"
#include "remote/remote_session.h"

namespace ortavel {

class EntryGate;
class EventLog;
class Ui;
struct PlatformSettings;

// More connections than this are not kept: the technician needs one, and a flood of them must
// not take the program's descriptors. A newcomer takes the place of the oldest connection not
// logged in; when all are logged in, it is closed as it comes.
constexpr std::size_t kMostRemoteConnections = 8;
// What one receive event reads at most; a line is far shorter, and the rest of an event is
// not kept anyway.
constexpr std::size_t kLargestRemoteRead = 4096;
// The replies a peer has not taken yet, at most, in the program and in the system; one with
// more is closed.
constexpr std::size_t kMostUnsentBytes = 256 * 1024;
constexpr int kRemoteSendBuffer = 64 * 1024;
// A peer with replies waiting that takes none of them for this long is closed.
constexpr LinkClock::Duration kReadingPatience = std::chrono::seconds(5);
// A connection not logged in this long after it came is closed: time enough to type the
// greeting by hand.
constexpr LinkClock::Duration kLoginPatience = std::chrono::minutes(1);

class RemoteServer {
public:
    RemoteServer(RemoteSession& session, const EventLog& log, EventSink& events,
                 const LinkClock& clock, const RemoteConsent& consent);
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Listens as the platform settings say (port 0: no server), asking for the operator's consent
    // when they say so. A port that cannot be had is logged and the program goes on without the
    // server. The sockets' events enter the program
    // through the gate, and the main window is redrawn after every event that may have changed
    // the panel.
    void Start(const PlatformSettings& settings, ReadinessWatcher& watcher, EntryGate& gate,
               Ui& ui);
    void Stop();
    // The port listened on; 0 when not listening.
    int Port() const { return listener_ ? listener_->Port() : 0; }
    std::size_t ConnectionCount() const { return connections_.size(); }

    // Lines for the connection, each ended by CR LF; false when it is not there.
    bool SendTo(RemoteConnectionId connection, const std::vector<std::string>& lines);
    // Called often (every tenth of a second): sends what waits, and closes the peers that stopped
    // reading, the connections that did not log in in time and those logged in without consent.
    void Tick();
    // Closes the connections logged in while the consent the installation asks for does not
    // allow it (switched off, or its hour over).
    void CloseWithoutConsent();

private:
    struct Connection {
        RemoteConnectionId Id;
        std::unique_ptr<TcpConnection> Socket;
        std::unique_ptr<GatedWatch> Watch;
        LinkClock::TimePoint Opened;
        int LoginFailures = 0;
        // Replies the peer has not taken yet, and when it last took some.
        std::string Unsent;
        LinkClock::TimePoint LastTaken;
    };
    // Why a connection goes: only what the log or the panel must hear of is told apart.
    enum class Going { Closed, ReadFailed, SendFailed, NotReading, Unwanted };

    void AcceptWaiting();
    void Take(std::unique_ptr<TcpConnection> socket);
    bool MakeRoom();
    void ReceiveFrom(RemoteConnectionId id);
    void Answer(RemoteConnectionId id, const std::string& peer, const RemoteReply& reply);
    void Queue(Connection& connection, const std::vector<std::string>& lines);
    // Sends what waits; false when the connection was closed meanwhile.
    bool Flush(Connection& connection);
    void Drop(RemoteConnectionId id, Going why, SocketError error = 0);
    Connection* Find(RemoteConnectionId id);
    void Changed();
    bool LoginAllowed() const;
    // Drops the connections logged in without consent; true when there were any.
    bool DropWithoutConsent();

    RemoteSession& session_;
    const EventLog& log_;
    const LinkClock& clock_;
    const RemoteConsent& consent_;
    // Given by Start: whether logins need the operator's consent.
    bool consentAsked_ = false;
    LoginThrottle throttle_;
    ReadinessWatcher* watcher_ = nullptr;
    // Both given by Start, before any event can arrive.
    EntryGate* gate_ = nullptr;
    Ui* ui_ = nullptr;
    std::unique_ptr<TcpListener> listener_;
    std::unique_ptr<GatedWatch> listenerWatch_;
    std::vector<Connection> connections_;  // the oldest first
    RemoteConnectionId lastId_ = 0;
    bool refusing_ = false;  // connections are being refused, and the log has said so
};

}  // namespace ortavel
