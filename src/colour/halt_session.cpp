/*
 * Drives a HaltConversation over a connection opened without waiting. Start begins connecting and
 * sets a gated watch on the socket. Each readable event runs Readable, which checks that the
 * connect completed, reads, passes the bytes to the conversation and writes its reply back. Finish
 * drops the watch and the socket, so Running turns false, then reports the outcome through ended_.
 */
#include "colour/halt_session.h"

#include <cerrno>
#include <string>
#include <utility>

namespace ortavel {

HaltSession::HaltSession(ReadinessWatcher& watcher, EntryGate& gate, Ended ended)
    : watcher_(watcher), gate_(gate), ended_(std::move(ended))
{
}

HaltSession::~HaltSession() = default;

bool HaltSession::Start(std::string_view address, int port)
{
    const TcpConnecting connecting = StartConnecting(address, port);
    if (connecting.Descriptor < 0) {
        return false;
    }
    socket_ = std::make_unique<TcpConnection>(connecting.Descriptor,
                                              std::string(address) + ":" + std::to_string(port));
    // The callback captures this. Finish resets watch_ first, and watch_ is destroyed before
    // socket_, so no event reaches a dropped socket.
    watch_ = std::make_unique<GatedWatch>(watcher_, gate_, socket_->Descriptor(),
                                          [this] { Readable(); });
    return true;
}

// A refused or failed connection ends the session like a closed one; the unit never saw
// "halt", so the window stays open.
bool HaltSession::Connected()
{
    if (connected_) {
        return true;
    }
    // The first readable event may only signal that the connect finished; EINPROGRESS means the
    // next event is awaited.
    const SocketError result = ConnectingResult(socket_->Descriptor());
    if (result == EINPROGRESS) {
        return false;
    }
    if (result != 0) {
        Finish(false);
        return false;
    }
    connected_ = true;
    return true;
}

void HaltSession::Readable()
{
    if (!Running() || !Connected()) {
        return;
    }
    std::string bytes;
    SocketError error = 0;
    switch (socket_->Read(kLargestHaltRead, bytes, error)) {
        case TcpConnection::ReadOutcome::NothingYet:
            return;
        case TcpConnection::ReadOutcome::Closed:
        case TcpConnection::ReadOutcome::Failed:
            // A connection that ends before "halt" went out reports false; one that ends after it
            // counts as halted.
            Finish(conversation_.HaltRequested());
            return;
        case TcpConnection::ReadOutcome::Data:
            break;
    }
    const std::string reply = conversation_.Receive(bytes);
    if (!reply.empty() && !socket_->Write(reply, error)) {
        Finish(conversation_.HaltRequested());
        return;
    }
    if (conversation_.UnitHalting()) {
        Finish(true);
    } else if (conversation_.Broken()) {
        Finish(conversation_.HaltRequested());
    }
}

void HaltSession::Finish(bool unitHalted)
{
    watch_.reset();
    socket_.reset();
    // The last act: whoever is told may drop this session.
    const Ended ended = ended_;
    if (ended) {
        ended(unitHalted);
    }
}

}  // namespace ortavel
