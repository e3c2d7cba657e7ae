// A Traceability over a queue of bin codes the test fills, as the bin code reader would.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "support/queued_bin_codes.h"
#include "support/scripted_ui.h"
#include "traceability/traceability.h"

namespace ortavel::testing {

// Counts the redraws the traceability asks for.
class RedrawCountingUi : public ScriptedUi {
public:
    int Redraws = 0;
    void MainWindowChanged() override { ++Redraws; }
};

class TraceabilityTest : public ::testing::Test {
protected:
    TraceabilityTest()
    {
        config.BarcodeDelay = 10;
        config.BinDelay = 1000;
    }

    // The reader queues each code with its carriage return.
    void Scan(const std::string& code)
    {
        queue.push_back(code + "\r");
        traceability.TakeBinCodes();
    }

    // Codes taken in one pass each, far enough apart for the debounce.
    void ScanApart(const std::vector<std::string>& codes)
    {
        for (const std::string& code : codes) {
            Scan(code);
            Ticks(config.BarcodeDelay);
        }
    }

    void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            traceability.TraceabilityTick();
        }
    }

    // The unit tips a bin: its flag up at one poll and down at the next, no cups counted.
    void TipBin()
    {
        traceability.ApplyBinSignals("1", "000");
        traceability.ApplyBinSignals("0", "000");
    }

    void Poll(const std::string& traceCount) { traceability.ApplyBinSignals("0", traceCount); }

    std::vector<int> Countdowns() const
    {
        std::vector<int> countdowns;
        for (const TracedBin& bin : traceability.List().Bins) {
            countdowns.push_back(bin.Countdown);
        }
        return countdowns;
    }

    const TraceabilityViewModel& View() const { return traceability.View(); }

    MachineConfig config;
    RedrawCountingUi ui;
    QueuedBinCodes reader;
    std::deque<std::string>& queue = reader.Lines;
    Traceability traceability{config, ui, reader};
};

}  // namespace ortavel::testing
