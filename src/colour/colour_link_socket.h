// The connection to the colour unit as the link's cycle sees it. The real one is a non-blocking
// TCP socket (colour_link_tcp.h); tests put a scripted unit on a virtual clock in its place, so
// every timing rule of the link is checked exactly and at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/link_clock.h"
#include "platform/tcp_socket.h"

namespace ortavel {

// What the link waits for between two cycles: the first of these ends the wait.
struct ColourWait {
    LinkClock::Duration Timeout{};
    // This many bytes waiting to be read (0: reading is not what the link does next).
    std::size_t ReadBytes = 0;
    // A connection being made is completed or refused.
    bool Connecting = false;
};

class ColourSocket {
public:
    virtual ~ColourSocket() = default;

    // Starts connecting to the unit: 0 when under way, else the error that stopped it.
    virtual SocketError Connect() = 0;
    // While connecting: 0 once up, EINPROGRESS while still being made, else the error.
    virtual SocketError ConnectingResult() = 0;
    virtual void Close() = 0;

    // Bytes waiting to be read; nothing when the unit closed the connection or it failed.
    virtual std::optional<std::size_t> Waiting() = 0;
    // Up to into.size() of the bytes waiting; how many were read (0: the connection failed).
    virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
    // The whole message; false when the connection failed.
    virtual bool Write(std::string_view message) = 0;

    // Returns when the wait is over, the unit closed the connection, or Wake was called.
    virtual void Await(const ColourWait& wait) = 0;
    // Ends a wait in progress at once; any thread may call it.
    virtual void Wake() = 0;
};

}  // namespace ortavel
