// Bin traceability: the bar codes read before each bin is tipped onto the machine, the unload
// countdown the unit's bin signal starts and its trace count advances, and the lot that ends
// when a bin has emptied. Traceability owns the list and the view of its part of the accounting
// frame (the memo CodiciRintra, NumCodeBar, Label35, Label36 and the buttons beside them), and
// runs the steps the supervision loop and Timer1 give it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/lot_bins.h"
#include "supervision/loop_roles.h"
#include "traceability/traceability_list.h"

namespace ortavel {

class Ui;
struct MachineConfig;

// Label36 ("Cassoni disponibili"): yellow while the unit's bin flag is no number (boards that
// do not report it), red while a bin is being tipped, white otherwise.
enum class BinLabelColour { Yellow, Red, White };

struct TraceabilityViewModel {
    std::vector<std::string> CodiciRintra;  // the memo's lines, Windows-1252
    int HighlightedLine = -1;               // 0-based line of the selected code; -1 none
    std::string NumCodeBar;                 // the codes held, as last taken in
    std::string Label35;                    // the last trace count
    std::string Label36 = "Cassoni disponibili";
    BinLabelColour Label36Colour = BinLabelColour::Yellow;

    bool operator==(const TraceabilityViewModel&) const = default;
};

// Where the bin codes come from: the auxiliary reader's queue of lines.
class BinCodeSource {
public:
    // How many lines are queued.
    virtual int QueuedReaderLines() const = 0;
    // The oldest queued line, taken off the queue.
    virtual std::string TakeReaderLine() = 0;

protected:
    ~BinCodeSource() = default;
};

class Traceability : public LotBins, public BinTracking {
public:
    Traceability(const MachineConfig& config, Ui& ui, BinCodeSource& source);
    Traceability(const Traceability&) = delete;
    Traceability& operator=(const Traceability&) = delete;

    // ---- What the loop and Timer1 run ----
    // Step 1 of every pass: the queued codes join the list as waiting.
    void TakeBinCodes() override;
    // Each answered status poll: the bin flag's fall starts the first waiting countdown, the
    // trace count advances the running ones and marks a bin that ran out.
    void ApplyBinSignals(std::string_view binFlag, std::string_view traceCount) override;
    // The code whose countdown has run out, 1 or more; 0 none. The loop ends the lot on it.
    int FinishedBin() const override { return list_.FinishedBin; }
    // Every Timer1 tick: the debounce runs down, and the memo is refreshed every 21 ticks.
    void TraceabilityTick() override;

    // ---- What the end of lot takes ----
    // The finished bin's code without its carriage return, taken off the list; nullopt when
    // no bin is finished.
    std::optional<std::string> TakeFinishedBinCode() override;
    // The memo written anew from the list.
    void RewriteMemo() override;

    // ---- The operator's buttons ----
    void SelectPrevious();  // Button3 of the accounting frame
    void SelectNext();      // Button4 of the accounting frame
    void Cancella();        // the main window's Button3: deletes the selected code

    const TraceabilityList& List() const { return list_; }
    const TraceabilityViewModel& View() const { return view_; }

private:
    enum class MemoStyle { Countdowns, WaitingShown };

    void TakeOneCode(std::string code);
    void WriteMemo(MemoStyle style);
    void Changed(const TraceabilityViewModel& before);

    const MachineConfig& config_;
    Ui& ui_;
    BinCodeSource& source_;
    TraceabilityList list_;
    TraceabilityViewModel view_;
};

}  // namespace ortavel
