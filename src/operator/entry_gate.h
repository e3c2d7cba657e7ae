// EntryGate: the one door from the event loop into the program's logic.
//
// Every entry point (a menu command, a button of a view, Timer1, the idle pass, a socket event,
// the closing of the main window) goes through Run or RunPeriodic; an edit of an open view
// (typing, a slider, a choice) goes through RunEdit. The Qt views connect their widgets through
// operator/ui/view_actions.h, the console runs its view lines through Guard. The gate does two
// jobs:
//
// - The error guard. An error that escapes an entry point is shown in the error box and the
//   program goes on; nothing escapes into the event loop.
//
// - Keeping the program still while it waits on the control unit. An exchange with the unit
//   waits for its reply inside a nested event loop, so that the window keeps painting and an
//   open view keeps taking keys. The operation that waits is still half done, with the line
//   in the middle of an exchange, so nothing else may run meanwhile. The waiter brackets its
//   wait with BeginWait/EndWait, and:
//
//   1. While a wait is in progress (the brackets nest) nothing enters: every arrival is kept
//      and runs later, in arrival order, each through the guard, once. Timer1 and the idle pass
//      arrive over and over while the unit stays silent; at most one of each is kept. A
//      socket's readiness arrives over and over too, and enters through a GatedWatch
//      (operator/gated_watch.h), which keeps one read per socket. The rest is the operator's
//      commands, never dropped. So what a wait keeps is bounded by the watched sockets, the two
//      periodic entries and what the operator does meanwhile.
//   2. Kept arrivals run only from DrainDeferred, and DrainDeferred is called only by the
//      event loop: when the outermost wait ends the gate asks for it through the drain
//      scheduler (a queued call), it never runs anything itself from EndWait. EndWait is
//      reached inside the operation that waited, which goes on after it; running the kept
//      arrivals there would be exactly the re-entry the waiting was meant to prevent. A
//      DrainDeferred that comes while a wait is in progress (the operation went on into its
//      next exchange before the queued call was delivered) does nothing; the end of that wait
//      asks again.
//   3. Order beats freshness: while kept arrivals are still waiting their turn, a new arrival
//      joins the end of the queue (and asks for a drain) even though no wait is in progress.
//   4. Outside waits the gate adds no rule of its own. A message box or modal view runs a
//      nested event loop in which Timer1 and the idle pass go on, also when an entry point
//      opened it; kept arrivals are delivered there too, as fresh ones would be.
//   5. The operator is told that a command waits. A command kept through Run may wait a couple
//      of seconds for a silent unit, and a click that shows nothing looks lost. The first one
//      kept turns the Ui's "command waiting" on at once; it goes off when the last one kept
//      starts to run. Timer1 and the idle pass (RunPeriodic) are the program's own and tell
//      nothing.
//
// Headless and in tests the waits are plain poll() calls that never reach BeginWait, so there
// every arrival runs at once and the gate is only the error guard.
//
// The gate belongs to the user-interface thread: an event of another thread is handed to that
// thread before it enters.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "operator/ui_port.h"

namespace ortavel {

// The entry points that come back by themselves; one of each kind is enough to keep.
enum class PeriodicEntry { Timer1, IdlePass };

class EntryGate {
public:
    explicit EntryGate(Ui& ui);
    EntryGate(const EntryGate&) = delete;
    EntryGate& operator=(const EntryGate&) = delete;

    // An entry point: runs now through the guard, or is kept for later (rules 1, 3 and 5).
    void Run(std::function<void()> entryPoint);
    // A periodic entry point: as Run, but one already kept of the same kind makes this one
    // redundant.
    void RunPeriodic(PeriodicEntry kind, std::function<void()> entryPoint);

    // An edit of an open view: runs now through the guard, even during a wait. The model must
    // follow the widget keystroke by keystroke: kept for later, the edit would be undone by a
    // redraw from the model meanwhile.
    void RunEdit(const std::function<void()>& edit) { Guard(ui_, edit); }

    // Brackets of a wait on the control unit; they nest.
    void BeginWait();
    void EndWait();
    bool Waiting() const { return waits_ > 0; }
    // True when an arrival now would be kept rather than run: a wait is in progress, or earlier
    // arrivals still wait their turn.
    bool Deferring() const { return Waiting() || !deferred_.empty(); }

    // Runs the kept arrivals in order, each through the guard, until none is left or one of
    // them is waiting again. For the event loop only (rule 2).
    void DrainDeferred();
    // How the gate asks the event loop for a later DrainDeferred. Asked at most once until
    // that call comes. Without a scheduler kept arrivals wait for an explicit DrainDeferred.
    void SetDrainScheduler(std::function<void()> scheduleDrain);

    // Runs an entry point at once; an error that escapes it is shown in the error box.
    static void Guard(Ui& ui, const std::function<void()>& entryPoint);

    // BeginWait/EndWait for the lifetime of a scope, whatever way the scope is left.
    class WaitScope {
    public:
        explicit WaitScope(EntryGate& gate) : gate_(gate) { gate_.BeginWait(); }
        ~WaitScope() { gate_.EndWait(); }
        WaitScope(const WaitScope&) = delete;
        WaitScope& operator=(const WaitScope&) = delete;

    private:
        EntryGate& gate_;
    };

private:
    struct DeferredEntry {
        std::optional<PeriodicEntry> Kind;
        std::function<void()> EntryPoint;
    };

    void Keep(std::optional<PeriodicEntry> kind, std::function<void()> entryPoint);
    bool IsKept(PeriodicEntry kind) const;
    void RequestDrain();

    Ui& ui_;
    int waits_ = 0;
    std::deque<DeferredEntry> deferred_;
    // The entries of deferred_ kept through Run (rule 5).
    int keptCommands_ = 0;
    std::function<void()> scheduleDrain_;
    bool drainRequested_ = false;
};

}  // namespace ortavel
