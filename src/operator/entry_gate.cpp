#include "operator/entry_gate.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace ortavel {

EntryGate::EntryGate(Ui& ui) : ui_(ui) {}

void EntryGate::Run(std::function<void()> entryPoint)
{
    if (Deferring()) {
        Keep(std::nullopt, std::move(entryPoint));
        return;
    }
    Guard(ui_, entryPoint);
}

void EntryGate::RunPeriodic(PeriodicEntry kind, std::function<void()> entryPoint)
{
    if (!Deferring()) {
        Guard(ui_, entryPoint);
    } else if (!IsKept(kind)) {
        Keep(kind, std::move(entryPoint));
    }
}

void EntryGate::Keep(std::optional<PeriodicEntry> kind, std::function<void()> entryPoint)
{
    deferred_.push_back({kind, std::move(entryPoint)});
    if (!kind && ++keptCommands_ == 1) {
        ui_.ShowCommandWaiting(true);
    }
    // During a wait the drain is asked for when the wait ends; before that it would only be
    // refused.
    if (!Waiting()) {
        RequestDrain();
    }
}

bool EntryGate::IsKept(PeriodicEntry kind) const
{
    return std::any_of(deferred_.begin(), deferred_.end(),
                       [kind](const DeferredEntry& entry) { return entry.Kind == kind; });
}

void EntryGate::BeginWait()
{
    ++waits_;
}

void EntryGate::EndWait()
{
    if (waits_ == 0) {
        return;
    }
    --waits_;
    if (waits_ == 0 && !deferred_.empty()) {
        RequestDrain();
    }
}

void EntryGate::DrainDeferred()
{
    drainRequested_ = false;
    // Each entry leaves the queue before it runs: one that opens a modal loop may meet a
    // nested drain there, which must not run it a second time.
    while (!Waiting() && !deferred_.empty()) {
        DeferredEntry entry = std::move(deferred_.front());
        deferred_.pop_front();
        if (!entry.Kind && --keptCommands_ == 0) {
            ui_.ShowCommandWaiting(false);
        }
        Guard(ui_, entry.EntryPoint);
    }
}

void EntryGate::SetDrainScheduler(std::function<void()> scheduleDrain)
{
    scheduleDrain_ = std::move(scheduleDrain);
    drainRequested_ = false;
    if (!Waiting() && !deferred_.empty()) {
        RequestDrain();
    }
}

void EntryGate::RequestDrain()
{
    if (drainRequested_ || !scheduleDrain_) {
        return;
    }
    drainRequested_ = true;
    scheduleDrain_();
}

void EntryGate::Guard(Ui& ui, const std::function<void()>& entryPoint)
{
    try {
        entryPoint();
    } catch (const std::exception& error) {
        ui.ShowMessage(MessageKind::Error, error.what());
    } catch (...) {
        ui.ShowMessage(MessageKind::Error, "Errore imprevisto");
    }
}

}  // namespace ortavel
