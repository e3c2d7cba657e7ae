/*
 * Dispatches Timer1 and samples the machine's conditions for the alarms. Each tick passes in a
 * fixed order through the remote technician, the lot database, the condition sampling, the
 * idle-user watch, the event journal's flush and the supervision loop. Sampling runs at most once
 * a second and asks the disk once a minute. Each sample gathers the unit, lot, colour, reader,
 * feed, disk and packhouse-server state into one snapshot for ConditionWatch, which feeds the
 * board of the AlarmService.
 */
#include "workstation/machine_watch.h"

#include <optional>
#include <utility>

#include "platform/disk_space.h"

namespace ortavel {

// The order of the initialisers relies on the members' declaration order: the alarms read the
// moved context, and the conditions take the alarms' board.
MachineWatch::MachineWatch(MachineWatchContext context)
    : context_(std::move(context)),
      alarms_(context_.ui, context_.mainWindow, context_.events, context_.clock),
      conditions_(context_.events, alarms_.Board())
{
}

void MachineWatch::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::ServizioAllarmi, [this] { alarms_.ShowList(); });
}

void MachineWatch::Timer1Timer()
{
    context_.remote.Tick();
    context_.lotDatabase.Tick(context_.events);
    SampleConditions();
    context_.session.WatchIdleUser();
    // The flush comes after the lot database and the sampling, so the events they record in this
    // tick are flushed in the same tick.
    context_.events.Flush();
    context_.loop.Timer1Timer();
}

// Once a second is quick enough for an alarm and cheap enough for an idle machine; the disk is
// asked once a minute.
void MachineWatch::SampleConditions()
{
    const auto now = std::chrono::steady_clock::now();
    // nextConditions_ starts at the clock's epoch, so the first tick samples at once.
    if (now < nextConditions_) {
        return;
    }
    nextConditions_ = now + std::chrono::seconds(1);
    // Once the consent has run out, the remote assistance text leaves the status bar.
    if (context_.remote.EndConsentIfDue()) {
        ChangeStatusBarText(context_.ui, context_.mainWindow.StatusBar,
                            &StatusBarTexts::RemoteAssistance, {});
    }
    if (now >= nextDiskCheck_) {
        nextDiskCheck_ = now + std::chrono::minutes(1);
        const std::optional<DiskSpace> space = DiskSpaceOf(context_.workingFolder);
        // Between checks the last answer stands; a disk that cannot be asked counts as not almost
        // full.
        diskAlmostFull_ = space && AlmostFull(*space);
    }
    const SupervisionState& state = context_.state;
    conditions_.Sample({.UnitOn = state.Unit.UnitOn(),
                        // A lot runs from the unit's programs (or a note continued) until its end.
                        .LotOpen = state.Lot.NoteOpen() || state.Unit.WorkProgram() >= 1 ||
                                   state.Unit.AccountingProgram() >= 1,
                        .ColourEnabled = context_.config.ColourEnabled,
                        .ColourReachable = context_.colour.UnitReachable(),
                        .ReaderInUse = context_.unit.ReaderInUse(),
                        .ReaderPresent = context_.unit.ReaderPresent(),
                        .FeedBlocked = context_.mainWindow.FeedBlockWarningVisible,
                        .DiskAlmostFull = diskAlmostFull_,
                        .CentralDatabaseUnreachable = context_.lotDatabase.CentralUnreachable()},
                       now);
}

}  // namespace ortavel
