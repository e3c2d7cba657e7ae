// What the caller chooses about the simulated weighing control unit: its identity, its
// program memory, the pace of its line, the switchable faults and the seed of its randomness.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ortavel::sim {

using SimulatorClock = std::chrono::steady_clock;
using SimulatorTime = SimulatorClock::time_point;

// A reply line that is one character short of its layout, or one character too long.
enum class ReplyLengthFault { None, OneShort, OneLong };

// Faults of a unit that misbehaves on the line; each can be switched at run time.
struct Faults {
    // Deaf and mute, like a unit that is switched off or unplugged: input is dropped and
    // nothing is sent, test frames included.
    bool Silent = false;
    // Received characters are not sent back; replies still are.
    bool NoEcho = false;
    // The echo of this character of every line (1-based, the carriage return counts, ESC is a
    // line of its own) comes back altered; 0 for none.
    int WrongEchoPosition = 0;
    // Each echoed character leaves this much later than it arrived.
    std::chrono::milliseconds EchoDelay{0};
    ReplyLengthFault ReplyLength = ReplyLengthFault::None;
};

struct SimulatorOptions {
    // Answer to ">0".
    std::string FirmwareVersion = "OV7 SIM 1.00";
    // 0..4: the board whose code ">1" answers (see BoardCode).
    int BoardType = 4;
    // Program memory that does not survive: the programs are forgotten when the unit is
    // switched on and at every reset code.
    bool LosesPrograms = false;
    Faults InitialFaults;
    // Output at the line's real 19 200 baud instead of all at once.
    bool Paced = false;
    std::uint32_t Seed = 1;
    // Time spent in standby ("1") before grading ("4") starts, once a work program is held.
    std::chrono::milliseconds StandbyBeforeGrading{2000};
    // Interval between the frames of a running test.
    std::chrono::milliseconds TestFramePeriod{250};
    // The bin-tipper signal rises once every so many cups while grading; 0 never.
    int CupsPerBin = 0;
    // The trace count of every extended status reply, 0..999; none: the cups that passed since
    // the previous reply.
    std::optional<int> TraceCountPerPoll;
    // 1..99: the unit starts holding this number as work and accounting program (base class
    // calibres every 20 g from 50 g, calibre n to exit n), so that it grades once it is
    // initialised; 0: it starts with none.
    int PreloadedProgram = 0;
};

}  // namespace ortavel::sim
