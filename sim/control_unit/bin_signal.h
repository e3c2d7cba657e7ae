// The traceability signals of the extended status reply: the bin-tipper flag, which is up for
// one reply after a bin was tipped and down again at the next, and the trace count, the cups
// that passed since the previous reply.
#pragma once

#include <algorithm>

namespace ortavel::sim {

class BinSignal {
public:
    explicit BinSignal(int cupsPerBin) : cupsPerBin_(cupsPerBin) {}

    void Tip() { tipped_ = true; }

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
        const Report report{tipped_ ? 1 : 0,
                            static_cast<int>(std::min(cupsPassed - cupsAtLastReport_, 999LL))};
        tipped_ = false;
        cupsAtLastReport_ = cupsPassed;
        return report;
    }

private:
    int cupsPerBin_;
    bool tipped_ = false;
    long long cupsAtLastReport_ = 0;
};

}  // namespace ortavel::sim
