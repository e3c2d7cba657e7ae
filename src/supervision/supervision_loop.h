// The supervision loop: on the user-interface thread, one pass whenever the main window is idle
// and at least every 100 ms. A pass takes in bin codes, services the colour link, gates the
// menus, sends at most one thing to the control unit (a pending calibration, a pending speed
// command, one line of a program download, on one pass in twelve the status request and all
// that follows from its reply, or on the pass after it one class of the totals that follow the
// grading) and ends the lot when a traced bin has emptied, never while another end of lot is
// running.
//
// The loop works on records the Workstation owns and reaches each other part through the role
// that part answers. Without a link to the unit every poll goes unanswered at once.
#pragma once

#include <string>
#include <string_view>

#include "archive/backup.h"
#include "config/machine_config.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/unit_link_handle.h"
#include "operator/ui_port.h"
#include "supervision/loop_roles.h"
#include "supervision/main_window_model.h"
#include "supervision/production_view.h"
#include "supervision/supervision_state.h"

namespace ortavel {

class MenuOperations;
class NewProgramModel;

// The parts a pass reaches, each through the role it answers.
struct LoopParts {
    ProductionView& production;
    MachineGauges& gauges;
    UnitDownloads& downloads;
    // The program editor's speed bars: ScrollBar1 (0 to 100) becomes the speed command's first
    // field, ScrollBar2 (0 to 255, like the frames' speed bar) its second.
    const NewProgramModel& editor;
    BinTracking& bins;
    LotAccounts& lot;
    ColourUnitSteps& colour;
    TestFeed& tests;
};

// A program number carried by a status reply: its decimal value, or 99 when the text is not a
// number (an empty or blank one included).
int ReportedProgramNumber(std::string_view text);

// It keeps the unit's record, so it answers a restore's request for a fresh start.
class SupervisionLoop : public UnitRestarts {
public:
    SupervisionLoop(SupervisionState& state, const MachineConfig& config,
                    MainWindowModel& mainWindow, Ui& ui, const EventLog& log,
                    const UnitLinkHandle& link, LoopParts parts);

    // ApplicationEvents1Idle: one pass.
    void Pass();
    // Timer1, every 100 ms.
    void Timer1Timer();
    // Menu "&Reset Centralina": after the operator's confirmation, the next answered poll
    // sends the initialisation block with the reset code.
    void RegisterMenus(MenuOperations& menus);
    void ResetCentralina();
    void ResetUnit() override { state_.Unit.RequestResetCode(); }
    void ReinitialiseUnit() override { state_.Unit.RequestReinitialisation(); }

private:
    // The status panels the loop writes.
    static constexpr int kSpeedPanel = 1;
    static constexpr int kMessagePanel = 2;
    static constexpr int kUnitStatePanel = 3;

    // One pass, step by step (supervision_loop.cpp).
    void GateMenus();
    void SendOneThing();
    void SendPendingCalibration();
    void SendPendingSpeeds();
    void SetPanel(int index, std::string_view text, PanelAlignment alignment);
    void SetUnitStatePanel(std::string_view text, PanelAlignment alignment);
    void SetFeedBlockWarning(bool visible);
    void SetCupNumber(std::string_view text);
    void RedrawMainWindowIfChanged();

    // The status step (status_step.cpp).
    void StatusStep();
    void ReadTotalsBetweenPolls();
    bool RequestStatus();
    void TakeStatus(cVX40& link);
    void ShowState();
    void ReloadLostProgramsInStandby();
    void FollowWorkingUnit();
    void ReloadTemporaryNoteIfRestored();
    void ReloadOpenNote();
    void ReloadTemporaryNote();
    void ReloadNote(int note, std::string_view logText);
    void ShowMachineIndicators();
    void FollowWorkProgram(cVX40& link);
    void FollowAccountingProgram();
    int ReportedWorkProgram() const;
    int ReportedAccountingProgram() const;
    bool TransferRunning() const;
    bool VisibleFrameIs(int frame) const { return mainWindow_.VisibleFrame == frame; }

    // What the loop tells the unit about itself (initialisation_block.cpp).
    void Identify(cVX40& link);
    void CheckEncoderRotation(cVX40& link);
    bool InitialisationDue() const;
    void SendInitialisationBlock(cVX40& link);

    SupervisionState& state_;
    const MachineConfig& config_;
    MainWindowModel& mainWindow_;
    Ui& ui_;
    const EventLog& log_;
    const UnitLinkHandle& link_;
    LoopParts parts_;
    // What status panel 3 shows: an unknown state letter leaves the text, a reply changes the
    // alignment.
    std::string unitStatePanelText_ = "off";
    bool mainWindowChanged_ = false;
    // One class of the automatic totals at most between two polls.
    bool totalsReadSincePoll_ = true;
};

}  // namespace ortavel
