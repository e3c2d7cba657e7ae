// The traceability list: the bar codes of the bins waiting to be tipped and of those being
// unloaded, each with its unload countdown, and the signals of the unit that move them on. The
// rules on the list live here; the Traceability object runs them at the loop's pace and keeps
// their view.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

// The list holds at most this many codes; the next one is refused (see Traceability).
constexpr int kTraceabilityCapacity = 100;
// A countdown of this value waits for its bin to be tipped.
constexpr int kWaitingForUnload = 99999;
// Countdowns run from 1 to here; 0 is a finished bin, below 0 one that has run out.
constexpr int kLongestCountdown = kWaitingForUnload - 1;

struct TracedBin {
    std::string Code;  // as the reader queued it: its carriage return last
    int Countdown = kWaitingForUnload;
};

struct TraceabilityList {
    std::vector<TracedBin> Bins;  // in arrival order; code number n is Bins[n - 1]
    int Selection = 0;            // 1-based number of the highlighted code; 0 none
    int BarcodeDebounce = 0;      // Timer1 ticks during which the same code again is discarded
    std::string DebouncedCode;    // the code last taken, which the debounce holds off
    int BinSignal = 0;            // the bin-tipper flag at this answered poll
    int PreviousBinSignal = 0;    // and at the previous one
    int TraceCount = 0;           // the trace count of the last poll that carried a number
    int FinishedBin = 0;          // the code the end of lot must take, 1-based; 0 none
    int RefreshDivider = 0;       // Timer1 ticks to the next memo refresh, 20 down to 0

    int Count() const { return static_cast<int>(Bins.size()); }
};

// The first waiting code (lowest number) starts its countdown; false when none waits. The
// countdown is held to 1..kLongestCountdown, so that no setting can make it look finished
// before it ran or waiting again.
bool StartFirstWaitingCountdown(TraceabilityList& list, int binDelay);

// Every running countdown goes down by the trace count; one that lands exactly on 0 is made
// -1, so that 0 stays the mark of the bin the end of lot takes. While no bin is marked, the
// first code whose countdown is below 0 becomes the finished bin: one per poll, the others
// keep their negative countdowns for the following polls.
void AdvanceCountdowns(TraceabilityList& list, int traceCount);

// Removes code number n (1-based; the later ones move up). The finished bin keeps pointing at
// its own code; removing that code leaves no bin finished.
void RemoveBin(TraceabilityList& list, int number);

// The finished bin's code without its carriage return, taken off the list; nullopt when no
// bin is finished.
std::optional<std::string> TakeFinishedBinCode(TraceabilityList& list);

// The code as the operator reads it: without the carriage return the reader left on it.
std::string_view ShownCode(std::string_view code);

// Memo lines: code + " / attesa scarico" for a waiting code, code + " / " + countdown for any
// other. Right after codes are taken in, every countdown is written as a number (a waiting
// code shows 99999 until the next periodic refresh).
std::string MemoLine(const TracedBin& bin);
std::string CountdownMemoLine(const TracedBin& bin);

}  // namespace ortavel
