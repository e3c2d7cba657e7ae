#include "control_unit/output_schedule.h"

#include <algorithm>

namespace ortavel::sim {

void OutputSchedule::Push(std::string_view bytes, SimulatorTime earliest)
{
    for (const char byte : bytes) {
        SimulatorTime due = earliest;
        if (lastDue_) {
            // A byte never overtakes the one before it; on a paced line it also waits for the
            // previous one to be on the wire.
            const auto spacing = paced_ ? kByteTimeAt19200 : std::chrono::nanoseconds{0};
            due = std::max(due, *lastDue_ + spacing);
        }
        queue_.push_back({due, byte});
        lastDue_ = due;
    }
}

std::string OutputSchedule::TakeDue(SimulatorTime now)
{
    std::string due;
    while (!queue_.empty() && queue_.front().Due <= now) {
        due.push_back(queue_.front().Byte);
        queue_.pop_front();
    }
    return due;
}

std::optional<SimulatorTime> OutputSchedule::NextDue() const
{
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front().Due;
}

}  // namespace ortavel::sim
