/*
 * Keeps one non-blocking connection to the unit as a state machine stepped by Service: Open and
 * Close only set the wish, Service then connects, polls a connect under way, or retries after a
 * pause. Failed, Lost and MarkAnswering record whether the unit and its software answer.
 */
#include "colour/colour_link_connection.h"

#include <cerrno>

namespace ortavel {

ColourLinkConnection::ColourLinkConnection(ColourSocket& socket, const LinkClock& clock)
    : socket_(socket), clock_(clock)
{
}

void ColourLinkConnection::Open()
{
    wanted_ = true;
}

void ColourLinkConnection::Close()
{
    wanted_ = false;
}

void ColourLinkConnection::Service()
{
    // Close only clears wanted_; Up() already reads false, and the socket is closed here on the
    // next Service.
    if (!wanted_) {
        if (state_ != State::Closed) {
            socket_.Close();
            state_ = State::Closed;
        }
        return;
    }
    switch (state_) {
        case State::Closed:
            Attempt();
            break;
        case State::Connecting: {
            const SocketError result = socket_.ConnectingResult();
            if (result == 0) {
                state_ = State::Up;
            } else if (result != EINPROGRESS) {
                Failed(result);
            } else if (clock_.Now() - since_ >= kConnectPatience) {
                Failed(ETIMEDOUT);
            }
            break;
        }
        case State::Up:
            break;
        case State::Retrying:
            if (clock_.Now() - since_ >= kRetryPeriod) {
                Attempt();
            }
            break;
    }
}

void ColourLinkConnection::Lost()
{
    socket_.Close();
    state_ = State::Retrying;
    since_ = clock_.Now();
    // The unit answered the connection and then ended it: it is there, its software is not.
    softwareRunning_ = false;
}

void ColourLinkConnection::Restart()
{
    socket_.Close();
    // The reachability flags stay as they were unless this attempt fails at once.
    Attempt();
}

void ColourLinkConnection::MarkAnswering()
{
    reachable_ = true;
    softwareRunning_ = true;
}

void ColourLinkConnection::Attempt()
{
    since_ = clock_.Now();
    const SocketError error = socket_.Connect();
    if (error != 0) {
        Failed(error);
        return;
    }
    state_ = State::Connecting;
}

void ColourLinkConnection::Failed(SocketError error)
{
    socket_.Close();
    state_ = State::Retrying;
    since_ = clock_.Now();
    // A refusal means the host answered, so it is reachable.
    if (error == ECONNREFUSED) {
        reachable_ = true;
        softwareRunning_ = false;
    } else {
        // A time-out, an unreachable host or network, or anything else that keeps the
        // connection from being made: the unit cannot be reached.
        reachable_ = false;
    }
}

}  // namespace ortavel
