// The link's one connection to the colour unit: made without waiting, given up when it takes
// too long, made again a few seconds after it failed or the unit closed it, and what its
// failures say about the unit (off or off the network, or on without its colour software).
// A cold unit is woken at start-up and connected a moment later, long before it has booted,
// so one attempt would leave colour down until the program restarts.
#pragma once

#include <chrono>

#include "colour/colour_link_socket.h"
#include "link/link_clock.h"

namespace ortavel {

class ColourLinkConnection {
public:
    // A connect still under way after this long counts as a time-out.
    static constexpr std::chrono::seconds kConnectPatience{5};
    // The pause after a failed attempt, or a connection the unit closed, before the next one.
    static constexpr std::chrono::seconds kRetryPeriod{3};

    ColourLinkConnection(ColourSocket& socket, const LinkClock& clock);

    // Wanted from now on: the next Service starts connecting.
    void Open();
    // Not wanted any more: it counts as down at once and Service closes it.
    void Close();
    // One look each cycle: starts an attempt when due, completes or fails one under way,
    // closes one no longer wanted.
    void Service();
    // The unit closed the connection or it failed: closed now, tried again later.
    void Lost();
    // Closed by the link itself and made again at once; the unit counts as it did.
    void Restart();

    bool Up() const { return wanted_ && state_ == State::Up; }
    bool Connecting() const { return wanted_ && state_ == State::Connecting; }

    // False at creation; a refusal says the unit is on but its software is not running, a
    // time-out or an unreachable host that the unit is off or off the network.
    bool Reachable() const { return reachable_; }
    bool SoftwareRunning() const { return softwareRunning_; }
    // The main thread found the connection up: the unit and its software answer.
    void MarkAnswering();

private:
    enum class State { Closed, Connecting, Up, Retrying };

    void Attempt();
    void Failed(SocketError error);

    ColourSocket& socket_;
    const LinkClock& clock_;
    bool wanted_ = false;
    State state_ = State::Closed;
    LinkClock::TimePoint since_{};
    bool reachable_ = false;
    bool softwareRunning_ = false;
};

}  // namespace ortavel
