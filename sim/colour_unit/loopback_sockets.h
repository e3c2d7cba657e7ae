// The simulated unit's sockets, on the loopback interface only: whatever the options say, the
// simulator never listens on, nor sends to, a real network.
#pragma once

#include <string>
#include <string_view>

namespace ortavel::sim {

// A non-blocking TCP listener on 127.0.0.1 and the port (0: any free one). Throws
// std::system_error.
int ListenOnLoopback(int port);
// A non-blocking UDP socket bound to 127.0.0.1 and the port (0: any free one). Throws
// std::system_error.
int BindDatagramsOnLoopback(int port);
// The port a socket is bound to.
int LocalPort(int descriptor);
// The next connection waiting on the listener, non-blocking; -1 when none waits.
int AcceptWaiting(int listener);

// A connected client and what is still to be sent to it.
class Peer {
public:
    Peer() = default;
    ~Peer() { Close(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Connected() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }
    // Replaces the client, if any, by this one.
    void Take(int descriptor);
    void Close();

    void Queue(std::string_view bytes) { pending_ += bytes; }
    bool HasPending() const { return !pending_.empty(); }
    // Sends what the socket takes now; false when the client has gone (not when there is none).
    bool Flush();
    // Appends what is waiting; false when the client has gone.
    bool Read(std::string& bytes);

private:
    int descriptor_ = -1;
    std::string pending_;
};

void CloseDescriptor(int& descriptor);

}  // namespace ortavel::sim
