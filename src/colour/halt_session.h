// The telnet session that halts the colour unit, on the program's own thread: the connection
// is made without waiting, and each time the socket has something to read the event enters
// the program like any other and moves the conversation on. The main window stays open and
// working meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "colour/halt_conversation.h"
#include "operator/entry_gate.h"
#include "operator/gated_watch.h"
#include "platform/readiness_watch.h"
#include "platform/tcp_socket.h"

namespace ortavel {

// What one receive event reads at most; the unit's prompts are far shorter.
inline constexpr std::size_t kLargestHaltRead = 4096;

class HaltSession {
public:
    // Called once, when the session is over: true when the unit has halted, or the session
    // closed after "halt", and the main window is to close. It is the session's last act, so
    // it may drop the session.
    using Ended = std::function<void(bool unitHalted)>;

    // The socket's events enter the program through the gate.
    HaltSession(ReadinessWatcher& watcher, EntryGate& gate, Ended ended);
    ~HaltSession();
    HaltSession(const HaltSession&) = delete;
    HaltSession& operator=(const HaltSession&) = delete;

    // Starts connecting to the unit's telnet port; false when not even that could start.
    bool Start(std::string_view address, int port);
    // Between a successful Start and the end.
    bool Running() const { return socket_ != nullptr; }
    bool HaltRequested() const { return conversation_.HaltRequested(); }

private:
    void Readable();
    bool Connected();
    void Finish(bool unitHalted);

    ReadinessWatcher& watcher_;
    EntryGate& gate_;
    Ended ended_;
    HaltConversation conversation_;
    std::unique_ptr<TcpConnection> socket_;
    std::unique_ptr<GatedWatch> watch_;
    bool connected_ = false;
};

}  // namespace ortavel
