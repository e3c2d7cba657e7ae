// What the caller chooses about the simulated colour unit: its ports, the pace of what it
// produces by itself, its identification, the halt session's behaviour, the switchable faults
// and the seed of its randomness.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ortavel::sim {

using ColourClock = std::chrono::steady_clock;
using ColourTime = ColourClock::time_point;

// Faults of a unit whose colour software misbehaves; each can be switched at run time.
struct ColourFaults {
    // The colour software is not running: nothing listens on the link port, so a connection
    // is refused, and a connection already made is closed.
    bool Refuse = false;
    // Hung: connections are accepted and requests read, but nothing is ever answered.
    bool Silent = false;
    // Every request is answered with a few random bytes, none of them a reply code.
    bool Garbage = false;
    // Direct frames announce, and then send, more bytes than the workstation's frame buffer.
    bool OversizedFrame = false;
    // The first request with this code closes the connection, unanswered; once.
    std::optional<std::uint8_t> CloseAtRequest{};

    bool operator==(const ColourFaults&) const = default;
};

struct ColourUnitOptions {
    // Loopback ports of the link, the halt session and the wake-up listener; 0: any free one.
    int LinkPort = 0;
    int TelnetPort = 0;
    int WakeUpPort = 0;
    std::uint32_t Seed = 1;
    // The first byte of every direct frame: the windows' vertical placement percentage.
    std::uint8_t WindowPlacement = 50;
    // One stored-data record per fruit, this often.
    std::chrono::milliseconds RecordPeriod{200};
    // The speed of the cup chain the encoder follows.
    int CupsPerSecond = 5;
    // The two lines of the identification, each sent with a line feed after it.
    std::string FirstInfoLine = "Colore 4L simulatore v1.0";
    std::string SecondInfoLine = "Ortavel sim, 4 linee, 2 canali video";
    // After "halt" the unit comes back with a new login prompt this much later, on the same
    // session, instead of closing it.
    bool RestartAfterHalt = false;
    std::chrono::milliseconds RestartDelay{300};
    // What the unit holds at start, with the default settings: the sum of 1 encoder, 2 video
    // and 4 colour (windows and levels). 6 is a unit that lost its encoder settings.
    std::uint8_t InitialConfiguration = 0;
    ColourFaults InitialFaults;
};

}  // namespace ortavel::sim
