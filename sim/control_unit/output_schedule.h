// When each byte the unit sends leaves: in order, never before the time it was queued for,
// and, on a paced line, no faster than the 19 200 baud of the real serial line.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "control_unit/simulator_options.h"

namespace ortavel::sim {

// Ten bits (start, eight data, stop) at 19 200 baud.
constexpr std::chrono::nanoseconds kByteTimeAt19200{520'833};

class OutputSchedule {
public:
    explicit OutputSchedule(bool paced) : paced_(paced) {}

    void SetPaced(bool paced) { paced_ = paced; }

    // Queues the bytes behind everything already queued, none leaving before earliest.
    void Push(std::string_view bytes, SimulatorTime earliest);
    // Removes and returns the bytes whose time has come.
    std::string TakeDue(SimulatorTime now);
    // The time the first queued byte is due; nullopt when nothing is queued.
    std::optional<SimulatorTime> NextDue() const;
    bool Empty() const { return queue_.empty(); }
    void Clear() { queue_.clear(); }

private:
    struct TimedByte {
        SimulatorTime Due;
        char Byte;
    };

    std::deque<TimedByte> queue_;
    std::optional<SimulatorTime> lastDue_;
    bool paced_;
};

}  // namespace ortavel::sim
