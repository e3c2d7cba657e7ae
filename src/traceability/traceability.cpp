#include "traceability/traceability.h"

#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "operator/ui_port.h"

namespace ortavel {

using namespace literals;

namespace {

// The memo is written anew every this many Timer1 ticks and one more (2.1 s).
constexpr int kMemoRefreshTicks = 20;

}  // namespace

Traceability::Traceability(const MachineConfig& config, Ui& ui, BinCodeSource& source)
    : config_(config), ui_(ui), source_(source)
{
}

void Traceability::TakeBinCodes()
{
    const int pending = source_.QueuedReaderLines();
    if (pending < 1) {
        return;
    }
    const TraceabilityViewModel before = view_;
    // The debounce is against one scan read twice, so it holds off only the code just taken:
    // after a pass the unit held up, lines of several bins are queued together and each is a
    // bin of its own.
    for (int line = 0; line < pending; ++line) {
        std::string code = source_.TakeReaderLine();
        if (list_.BarcodeDebounce == 0 || code != list_.DebouncedCode) {
            TakeOneCode(std::move(code));
        }
    }
    if (list_.Count() > 0 && list_.Selection == 0) {
        list_.Selection = 1;
    }
    WriteMemo(MemoStyle::Countdowns);
    view_.NumCodeBar = std::to_string(list_.Count());
    Changed(before);
}

// A full list refuses the code and says so: dropping a code silently, or one of the bins still
// waiting or running, would lose a bin's traceability without anyone knowing. The debounce runs
// all the same, so a code scanned twice is refused once.
void Traceability::TakeOneCode(std::string code)
{
    list_.BarcodeDebounce = config_.BarcodeDelay;
    list_.DebouncedCode = code;
    if (list_.Count() >= kTraceabilityCapacity) {
        ui_.ShowMessage(MessageKind::Warning,
                        "La lista dei cassoni è piena (100 codici): il codice "_cp +
                            std::string(ShownCode(code)) +
                            " non è registrato. Cancellare i codici dei cassoni non più in "
                            "lavorazione."_cp);
        return;
    }
    list_.Bins.push_back(TracedBin{std::move(code), kWaitingForUnload});
}

void Traceability::ApplyBinSignals(std::string_view binFlag, std::string_view traceCount)
{
    const TraceabilityViewModel before = view_;
    const std::optional<int> flag = TryStrToInt(binFlag);
    list_.BinSignal = flag.value_or(0);
    view_.Label36Colour = !flag                  ? BinLabelColour::Yellow
                          : list_.BinSignal >= 1 ? BinLabelColour::Red
                                                 : BinLabelColour::White;
    if (list_.BinSignal == 0 && list_.PreviousBinSignal >= 1) {
        StartFirstWaitingCountdown(list_, config_.BinDelay);
    }
    list_.PreviousBinSignal = list_.BinSignal;
    if (const std::optional<int> count = TryStrToInt(traceCount)) {
        list_.TraceCount = *count;
        view_.Label35 = std::to_string(*count);
        AdvanceCountdowns(list_, *count);
    }
    Changed(before);
}

void Traceability::TraceabilityTick()
{
    if (list_.BarcodeDebounce > 0) {
        --list_.BarcodeDebounce;
    }
    if (list_.RefreshDivider > 0) {
        --list_.RefreshDivider;
        return;
    }
    list_.RefreshDivider = kMemoRefreshTicks;
    RewriteMemo();
}

std::optional<std::string> Traceability::TakeFinishedBinCode()
{
    return ortavel::TakeFinishedBinCode(list_);
}

void Traceability::RewriteMemo()
{
    const TraceabilityViewModel before = view_;
    WriteMemo(MemoStyle::WaitingShown);
    Changed(before);
}

void Traceability::SelectPrevious()
{
    if (list_.Selection > 1) {
        --list_.Selection;
    }
    RewriteMemo();
}

void Traceability::SelectNext()
{
    if (list_.Selection >= 1 && list_.Selection < static_cast<int>(view_.CodiciRintra.size())) {
        ++list_.Selection;
    }
    RewriteMemo();
}

// The selection keeps its number, so the code that moved up into its place is the next one
// deleted. The memo follows at once rather than at its next refresh; NumCodeBar keeps the
// count of the last codes taken in.
void Traceability::Cancella()
{
    if (list_.Selection < 1 || list_.Selection > list_.Count()) {
        return;
    }
    RemoveBin(list_, list_.Selection);
    RewriteMemo();
}

void Traceability::WriteMemo(MemoStyle style)
{
    view_.CodiciRintra.clear();
    for (const TracedBin& bin : list_.Bins) {
        view_.CodiciRintra.push_back(style == MemoStyle::Countdowns ? CountdownMemoLine(bin)
                                                                    : MemoLine(bin));
    }
    const bool shown =
        list_.Selection >= 1 && list_.Selection <= static_cast<int>(view_.CodiciRintra.size());
    view_.HighlightedLine = shown ? list_.Selection - 1 : -1;
}

// The window is redrawn only when something it shows changed: the memo is rewritten every
// 2.1 s whether or not a countdown moved.
void Traceability::Changed(const TraceabilityViewModel& before)
{
    if (view_ != before) {
        ui_.MainWindowChanged();
    }
}

}  // namespace ortavel
