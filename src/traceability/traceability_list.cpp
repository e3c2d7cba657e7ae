/*
 * Carries out the list's rules on 1-based code numbers, which IndexOf turns into vector indices. A
 * waiting code starts its countdown, running ones go down by the trace count, one run-out code per
 * call is marked finished, and a removal keeps that mark on its own code.
 */
#include "traceability/traceability_list.h"

#include <algorithm>
#include <cstddef>

namespace ortavel {

namespace {

bool Running(int countdown)
{
    return countdown >= 1 && countdown <= kLongestCountdown;
}

std::size_t IndexOf(int number)
{
    // No bounds check here: every caller keeps the number within 1..Count().
    return static_cast<std::size_t>(number - 1);
}

}  // namespace

bool StartFirstWaitingCountdown(TraceabilityList& list, int binDelay)
{
    const auto waiting = std::find_if(list.Bins.begin(), list.Bins.end(), [](const TracedBin& bin) {
        return bin.Countdown == kWaitingForUnload;
    });
    if (waiting == list.Bins.end()) {
        return false;
    }
    waiting->Countdown = std::clamp(binDelay, 1, kLongestCountdown);
    return true;
}

void AdvanceCountdowns(TraceabilityList& list, int traceCount)
{
    for (int number = 1; number <= list.Count(); ++number) {
        TracedBin& bin = list.Bins[IndexOf(number)];
        if (Running(bin.Countdown)) {
            bin.Countdown -= traceCount;
            if (bin.Countdown == 0) {
                bin.Countdown = -1;
            }
        }
        // Every bin is checked, not only the ones just advanced: with bins 2 and 4 both below 0,
        // bin 2 is marked now and bin 4 keeps its value until the mark is cleared.
        if (list.FinishedBin == 0 && bin.Countdown < 0) {
            bin.Countdown = 0;
            list.FinishedBin = number;
        }
    }
}

void RemoveBin(TraceabilityList& list, int number)
{
    if (number < 1 || number > list.Count()) {
        return;
    }
    list.Bins.erase(list.Bins.begin() + static_cast<std::ptrdiff_t>(IndexOf(number)));
    if (list.FinishedBin == number) {
        list.FinishedBin = 0;
    } else if (list.FinishedBin > number) {
        --list.FinishedBin;
    }
}

// The reader ends every code with its carriage return, the character the note leaves out.
std::optional<std::string> TakeFinishedBinCode(TraceabilityList& list)
{
    if (list.FinishedBin < 1 || list.FinishedBin > list.Count()) {
        return std::nullopt;
    }
    const int number = list.FinishedBin;
    // Copied before RemoveBin, since ShownCode returns a view into the string that the erase
    // destroys.
    std::string code(ShownCode(list.Bins[IndexOf(number)].Code));
    RemoveBin(list, number);
    return code;
}

std::string_view ShownCode(std::string_view code)
{
    if (code.ends_with('\r')) {
        code.remove_suffix(1);
    }
    return code;
}

std::string MemoLine(const TracedBin& bin)
{
    if (bin.Countdown == kWaitingForUnload) {
        return std::string(ShownCode(bin.Code)) + " / attesa scarico";
    }
    return CountdownMemoLine(bin);
}

std::string CountdownMemoLine(const TracedBin& bin)
{
    return std::string(ShownCode(bin.Code)) + " / " + std::to_string(bin.Countdown);
}

}  // namespace ortavel
