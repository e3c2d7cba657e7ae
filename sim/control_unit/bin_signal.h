// The traceability signals of the extended status reply: the bin-tipper flag, which is up for
// one reply after a bin was tipped and down again at the next, and the trace count, the cups
// that passed since the previous reply, or a fixed count per reply when one is set (so that a
// test or a demo runs an unload countdown out at a pace of its choosing).
#pragma once

#include <algorithm>
#include <optional>

namespace ortavel::sim {

// The trace count field has three digits.
constexpr int kLargestTraceCount = 999;

class BinSignal {
public:
    explicit BinSignal(int cupsPerBin, std::optional<int> traceCountPerReport = std::nullopt)
        : cupsPerBin_(cupsPerBin)
    {
        SetTraceCountPerReport(traceCountPerReport);
    }

    void Tip() { tipped_ = true; }
    // Every reply from now on carries this trace count; nullopt goes back to counting cups.
    void SetTraceCountPerReport(std::optional<int> count)
    {
        traceCountPerReport_ =
            count ? std::optional<int>(std::clamp(*count, 0, kLargestTraceCount)) : std::nullopt;
    }

    struct Report {
        int Flag = 0;
        int TraceCount = 0;
    };

    // What one "A1" reply carries, given the cups graded since the unit was switched on.
    Report TakeReport(long long cupsPassed)
    {
        if (cupsPerBin_ > 0 && cupsPassed / cupsPerBin_ > cupsAtLastReport_ / cupsPerBin_) {
            tipped_ = true;
        }
        const int cupsCounted = static_cast<int>(
            std::min(cupsPassed - cupsAtLastReport_, static_cast<long long>(kLargestTraceCount)));
        const Report report{tipped_ ? 1 : 0, traceCountPerReport_.value_or(cupsCounted)};
        tipped_ = false;
        cupsAtLastReport_ = cupsPassed;
        return report;
    }

private:
    int cupsPerBin_;
    std::optional<int> traceCountPerReport_;
    bool tipped_ = false;
    long long cupsAtLastReport_ = 0;
};

}  // namespace ortavel::sim
