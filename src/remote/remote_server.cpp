/*
 * Accepts the remote technician's TCP connections, keeps them in connections_ with the oldest
 * first, and drives each one from its gated readiness watch. AcceptWaiting takes newcomers,
 * ReceiveFrom hands each read to the session, and Answer queues and flushes the reply lines. Start
 * must run before any event, because Take and Changed dereference the watcher, gate and ui it
 * stores. Connections are looked up by id, not held by pointer, because Drop erases from the
 * vector and a dropped connection's event may still arrive. Tick is the periodic pass that
 * flushes, applies the time limits and enforces consent.
 */
#include "remote/remote_server.h"

#include "operator/entry_gate.h"

#include <algorithm>

#include "config/platform_settings.h"
#include "link/event_log.h"

namespace ortavel {

RemoteServer::RemoteServer(RemoteSession& session, const EventLog& log, EventSink& events,
                           const LinkClock& clock, const RemoteConsent& consent)
    : session_(session), log_(log), clock_(clock), consent_(consent), throttle_(log, events, clock)
{
}

RemoteServer::~RemoteServer()
{
    Stop();
}

void RemoteServer::Start(const PlatformSettings& settings, ReadinessWatcher& watcher,
                         EntryGate& gate, Ui& ui)
{
    // Stopping first makes a second Start replace the old listener and connections instead of
    // adding to them.
    Stop();
    consentAsked_ = settings.RemoteAssistanceOnConsent;
    // With port 0, listener_ stays null, so Port returns 0 and AcceptWaiting returns at once.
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
    // listener_ is set only after Listen succeeds, and the watch that calls AcceptWaiting is
    // created only after that.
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
    // The loop takes every waiting connection until Accept returns nothing; error is non-zero only
    // when it stopped on a failure.
    while (auto accepted = listener_->Accept(error)) {
        auto socket = std::make_unique<TcpConnection>(accepted->Descriptor, accepted->Peer);
        // The socket of a waiting address is not kept: it goes out of scope at continue.
        if (throttle_.Waiting(PeerAddress(socket->Peer()))) {
            throttle_.Refused(socket->Peer());
            continue;
        }
        // A full table first tries to evict a connection that is not logged in; when every
        // connection is logged in, the newcomer is not kept.
        if (connections_.size() >= kMostRemoteConnections && !MakeRoom()) {
            // Once per crowd: a flood of connections must not flood the log too.
            if (!refusing_) {
                log_.WriteLog("connessioni remote rifiutate, da " + socket->Peer() +
                              " in poi: troppe\r\n");
                // Drop clears refusing_, so once any connection goes, the next refusal is logged
                // again.
                refusing_ = true;
            }
            continue;
        }
        Take(std::move(socket));
    }
    if (error != 0) {
        session_.SocketError(SocketErrorKind::Accepting, error);
    }
    Changed();
}

void RemoteServer::Take(std::unique_ptr<TcpConnection> socket)
{
    // lastId_ starts at 0 and is pre-incremented, so ids start at 1.
    const RemoteConnectionId id = ++lastId_;
    socket->SetSendBuffer(kRemoteSendBuffer);
    auto watch = std::make_unique<GatedWatch>(*watcher_, *gate_, socket->Descriptor(),
                                              [this, id] { ReceiveFrom(id); });
    const auto now = clock_.Now();
    // Opened and LastTaken both start now, with no failures and nothing unsent.
    connections_.push_back({id, std::move(socket), std::move(watch), now, 0, {}, now});
}

// The oldest connection that has not logged in gives its place: a crowd of idle or slow
// connections cannot keep the technician out.
bool RemoteServer::MakeRoom()
{
    // connections_ is appended to in order of arrival, so find_if picks the oldest connection that
    // is not logged in.
    const auto idle =
        std::find_if(connections_.begin(), connections_.end(),
                     [this](const Connection& c) { return !session_.LoggedIn(c.Id); });
    if (idle == connections_.end()) {
        return false;
    }
    Drop(idle->Id, Going::Unwanted);
    return true;
}

// A connection that went away while its event waited for its turn is not there any more.
void RemoteServer::ReceiveFrom(RemoteConnectionId id)
{
    Connection* connection = Find(id);
    if (connection == nullptr) {
        return;
    }
    std::string bytes;
    SocketError error = 0;
    switch (connection->Socket->Read(kLargestRemoteRead, bytes, error)) {
        case TcpConnection::ReadOutcome::NothingYet:
            return;
        case TcpConnection::ReadOutcome::Closed:
            Drop(id, Going::Closed);
            break;
        case TcpConnection::ReadOutcome::Failed:
            Drop(id, Going::ReadFailed, error);
            break;
        case TcpConnection::ReadOutcome::Data: {
            const std::string peer = connection->Socket->Peer();
            // A connection that is not logged in, whose address began to wait after it connected,
            // is closed on its next data.
            if (!session_.LoggedIn(id) && throttle_.Waiting(PeerAddress(peer))) {
                throttle_.Refused(peer);
                Drop(id, Going::Unwanted);
                break;
            }
            // A command that comes after the consent's end, before the tick that closes its
            // connection, is not run.
            if (session_.LoggedIn(id) && !LoginAllowed()) {
                Drop(id, Going::Unwanted);
                break;
            }
            // LoginAllowed is passed so that the session refuses even a right greeting while
            // consent does not allow it.
            Answer(id, peer, session_.Receive(id, bytes, peer, LoginAllowed()));
            break;
        }
    }
    Changed();
}

// The refusal goes out before a connection that used up its attempts is closed.
void RemoteServer::Answer(RemoteConnectionId id, const std::string& peer, const RemoteReply& reply)
{
    // The throttle hears of every refusal by address. A reply that leaves the connection logged
    // in, whether a fresh login or any command afterwards, clears the address.
    if (reply.Refused) {
        throttle_.Refused(peer);
    } else if (session_.LoggedIn(id)) {
        throttle_.LoggedIn(PeerAddress(peer));
    }
    Connection* connection = Find(id);
    if (connection == nullptr) {
        return;
    }
    Queue(*connection, reply.Lines);
    // When Flush fails, the connection has been erased and the reference is dangling, so nothing
    // more may touch it.
    if (!Flush(*connection)) {
        return;
    }
    // The refusal line is flushed first, then counted. With kMostLoginFailures at 3, the first two
    // refusals keep the connection, and the third closes it and makes its address wait.
    if (reply.Refused && ++connection->LoginFailures >= kMostLoginFailures) {
        throttle_.MakeWait(PeerAddress(peer));
        Drop(id, Going::Unwanted);
    }
}

void RemoteServer::Queue(Connection& connection, const std::vector<std::string>& lines)
{
    // Restarting LastTaken when the queue goes from empty to non-empty makes the reading patience
    // count from when replies began to wait.
    if (connection.Unsent.empty()) {
        connection.LastTaken = clock_.Now();
    }
    for (const std::string& line : lines) {
        connection.Unsent += line + "\r\n";
    }
}

bool RemoteServer::Flush(Connection& connection)
{
    if (connection.Unsent.empty()) {
        return true;
    }
    SocketError error = 0;
    const auto sent = connection.Socket->WriteSome(connection.Unsent, error);
    if (!sent) {
        Drop(connection.Id, Going::SendFailed, error);
        return false;
    }
    // Zero bytes sent, as when the socket is full, leaves LastTaken as it was, so the patience
    // keeps running.
    if (*sent > 0) {
        connection.Unsent.erase(0, *sent);
        connection.LastTaken = clock_.Now();
    }
    // The limit is checked on what is still unsent after this write.
    if (connection.Unsent.size() > kMostUnsentBytes) {
        Drop(connection.Id, Going::NotReading);
        return false;
    }
    return true;
}

bool RemoteServer::SendTo(RemoteConnectionId id, const std::vector<std::string>& lines)
{
    Connection* connection = Find(id);
    if (connection == nullptr) {
        return false;
    }
    Queue(*connection, lines);
    Flush(*connection);
    return true;
}

void RemoteServer::Tick()
{
    const auto now = clock_.Now();
    // Ids are copied first because Drop erases from connections_, which would break iteration over
    // it.
    std::vector<RemoteConnectionId> ids;
    for (const Connection& connection : connections_) {
        ids.push_back(connection.Id);
    }
    bool dropped = false;
    for (const RemoteConnectionId id : ids) {
        // Each pass drops at most its own id, so Find returns non-null for every id collected
        // above.
        Connection* connection = Find(id);
        if (!Flush(*connection)) {
            dropped = true;
        } else if (!connection->Unsent.empty() && now - connection->LastTaken >= kReadingPatience) {
            Drop(id, Going::NotReading);
            dropped = true;
        } else if (!session_.LoggedIn(id) && now - connection->Opened >= kLoginPatience) {
            Drop(id, Going::Unwanted);
            dropped = true;
        }
    }
    throttle_.Tick();
    // DropWithoutConsent comes first so that the || still runs it when dropped is already true.
    if (DropWithoutConsent() || dropped) {
        Changed();
    }
}

void RemoteServer::CloseWithoutConsent()
{
    if (DropWithoutConsent()) {
        Changed();
    }
}

bool RemoteServer::LoginAllowed() const
{
    // When the installation does not ask for consent, logins are always allowed.
    return !consentAsked_ || consent_.Allows(clock_.Now());
}

// The session hears of each, as of any connection that goes: a test the technician left
// running ends with him.
bool RemoteServer::DropWithoutConsent()
{
    if (LoginAllowed()) {
        return false;
    }
    // Ids are gathered before dropping, since Drop erases from connections_.
    std::vector<RemoteConnectionId> loggedIn;
    for (const Connection& connection : connections_) {
        if (session_.LoggedIn(connection.Id)) {
            loggedIn.push_back(connection.Id);
        }
    }
    for (const RemoteConnectionId id : loggedIn) {
        Drop(id, Going::Unwanted);
    }
    return !loggedIn.empty();
}

// The session hears of every connection that goes, so that a technician's test ends with him.
void RemoteServer::Drop(RemoteConnectionId id, Going why, SocketError error)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [id](const Connection& c) { return c.Id == id; });
    if (found == connections_.end()) {
        return;
    }
    // Of all the reasons, only a peer that is not reading is logged here.
    if (why == Going::NotReading) {
        log_.WriteLog("connessione remota da " + found->Socket->Peer() + " chiusa: non legge\r\n");
    }
    connections_.erase(found);
    // Any connection leaving frees a place, so refusals are logged again after this.
    refusing_ = false;
    if (why == Going::ReadFailed) {
        session_.SocketError(SocketErrorKind::Receiving, error);
    } else if (why == Going::SendFailed) {
        session_.SocketError(SocketErrorKind::Sending, error);
    }
    // The session hears of every dropped connection, whether it was logged in or not.
    session_.ConnectionClosed(id);
}

RemoteServer::Connection* RemoteServer::Find(RemoteConnectionId id)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [id](const Connection& c) { return c.Id == id; });
    return found == connections_.end() ? nullptr : &*found;
}

void RemoteServer::Changed()
{
    ui_->MainWindowChanged();
}

}  // namespace ortavel
