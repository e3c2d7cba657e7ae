// One pass of the supervision loop, the timer tick and the operator's reset of the unit.
#include "supervision/supervision_loop.h"

#include <utility>

#include "operator/menu_operations.h"
#include "supervision/menu_gate.h"

namespace ortavel {

namespace {

constexpr std::string_view kResetQuestion =
    "Verificare che la macchina sia vuota, premere Yes per eseguire il Reset.";

}  // namespace

SupervisionLoop::SupervisionLoop(SupervisionState& state, const MachineConfig& config,
                                 MainWindowModel& mainWindow, Ui& ui, const EventLog& log,
                                 const UnitLinkHandle& link, LoopParts parts)
    : state_(state),
      config_(config),
      mainWindow_(mainWindow),
      ui_(ui),
      log_(log),
      link_(link),
      parts_(parts)
{
}

void SupervisionLoop::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::AssistenzaPesoResetCentralina, [this] { ResetCentralina(); });
}

void SupervisionLoop::Pass()
{
    parts_.bins.TakeBinCodes();
    if (config_.ColourEnabled) {
        parts_.colour.ColourSupervisionStep();
    }
    GateMenus();
    SendOneThing();
    // The menus follow what this pass's exchange found at once, so that a command arriving
    // before the next pass meets the menus the panels already show.
    GateMenus();
    // A pass that runs beneath an end of lot (under a question it asks) leaves the bin marked:
    // its end of lot comes at the first pass after that one is done.
    if (parts_.bins.FinishedBin() >= 1 && !state_.Lot.Closing()) {
        parts_.lot.EndLotByCountdown();
    }
    RedrawMainWindowIfChanged();
}

// A unit that stopped answering may come back as another board, so it is identified anew.
void SupervisionLoop::GateMenus()
{
    state_.Unit.ForgetBoardWhileOff();
    if (GateMainMenu(mainWindow_.Menu, state_, config_)) {
        mainWindowChanged_ = true;
    }
}

// One exchange at most per pass keeps each pass short; what is pending goes before the poll.
void SupervisionLoop::SendOneThing()
{
    if (state_.Unit.PendingCalibration()) {
        SendPendingCalibration();
    } else if (state_.Unit.SpeedsCountdown() >= 2) {
        state_.Unit.CountDownSpeedCommand();
    } else if (state_.Unit.SpeedsCountdown() == 1) {
        SendPendingSpeeds();
    } else if (TransferRunning()) {
        parts_.downloads.TransferStep();
    } else {
        StatusStep();
        parts_.tests.Feed();
        SetPanel(kMessagePanel, "", PanelAlignment::Right);
    }
}

// Without a link nothing can be delivered: the command stays pending for a link to come.
void SupervisionLoop::SendPendingCalibration()
{
    if (link_ != nullptr && link_->SendCalibration(state_.Unit.CalibrationData())) {
        state_.Unit.CalibrationSent();
    }
}

// A speed command the unit did not confirm goes again on the next pass.
void SupervisionLoop::SendPendingSpeeds()
{
    if (link_ != nullptr && link_->SendSpeeds(state_.Unit.SpeedCommand())) {
        state_.Unit.SpeedCommandSent();
    }
}

void SupervisionLoop::Timer1Timer()
{
    parts_.bins.TraceabilityTick();
}

// The unit counts as off until the block has gone out, so the menus that need it wait, and
// the next work program it reports is followed as new.
void SupervisionLoop::ResetCentralina()
{
    if (!ui_.Ask(MessageKind::Information, kResetQuestion, DefaultAnswer::No)) {
        return;
    }
    log_.WriteLog("Reset da operatore\r\n");
    state_.Unit.RequestReset();
}

void SupervisionLoop::SetPanel(int index, std::string_view text, PanelAlignment alignment)
{
    ui_.SetPanel(index, text, alignment);
}

void SupervisionLoop::SetUnitStatePanel(std::string_view text, PanelAlignment alignment)
{
    unitStatePanelText_ = text;
    SetPanel(kUnitStatePanel, text, alignment);
}

void SupervisionLoop::SetFeedBlockWarning(bool visible)
{
    if (mainWindow_.FeedBlockWarningVisible != visible) {
        mainWindow_.FeedBlockWarningVisible = visible;
        mainWindowChanged_ = true;
        parts_.gauges.ShowFeedBlockWarning(visible);
    }
}

void SupervisionLoop::SetCupNumber(std::string_view text)
{
    if (mainWindow_.numtazza != text) {
        mainWindow_.numtazza = text;
        mainWindowChanged_ = true;
        parts_.gauges.ShowCupNumber(text);
    }
}

// One redraw per pass at most, and none when nothing the window shows has changed.
void SupervisionLoop::RedrawMainWindowIfChanged()
{
    if (mainWindowChanged_) {
        mainWindowChanged_ = false;
        ui_.MainWindowChanged();
    }
}

}  // namespace ortavel
