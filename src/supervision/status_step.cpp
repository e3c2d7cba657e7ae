// The status step: on one pass in twelve, ask the unit for its status and follow what it
// reports: its state, the programs it holds, the programs it has lost, the machine indicators;
// on the pass after, let the totals that follow the grading read one class.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "programs/new_program_model.h"
#include "supervision/supervision_loop.h"
#include "supervision/test_screen_scope.h"

namespace ortavel {

using namespace literals;

namespace {

// What a program number that is not a number counts as.
constexpr int kUnreadableProgram = 99;
// The highest work program number a unit that is grading properly reports.
constexpr int kLastRealProgram = 98;
// The feed position runs to 100, the speed field of "B" to 255.
constexpr int kScrollBar1Maximum = 100;
constexpr int kSpeedFieldMaximum = 255;
// Boards from this type on answer "A1", which also carries the accounting program.
constexpr int kFirstExtendedBoard = 4;

struct StateShown {
    char Letter;
    ControlUnitState State;
    std::string_view PanelText;
};

constexpr std::array<StateShown, 5> kStatesShown{{
    {'0', ControlUnitState::On, "(0) On "},
    {'1', ControlUnitState::Standby, "(1)STBY"},
    {'2', ControlUnitState::Encoder, "(2)Enc."},
    {'3', ControlUnitState::Tare, "(3)Tara"},
    {'4', ControlUnitState::Working, "(4)Lav."},
}};

const StateShown* FindState(std::string_view letter)
{
    if (letter.empty()) {
        return nullptr;
    }
    const auto found =
        std::find_if(kStatesShown.begin(), kStatesShown.end(),
                     [&](const StateShown& shown) { return shown.Letter == letter[0]; });
    return found == kStatesShown.end() ? nullptr : &*found;
}

}  // namespace

int ReportedProgramNumber(std::string_view text)
{
    return TryStrToInt(text).value_or(kUnreadableProgram);
}

void SupervisionLoop::StatusStep()
{
    if (state_.Tests.TestScreen() != 0) {
        return;
    }
    if (!state_.Unit.CountPollPass()) {
        ReadTotalsBetweenPolls();
        return;
    }
    totalsReadSincePoll_ = false;
    if (!RequestStatus()) {
        SetUnitStatePanel("off", PanelAlignment::Right);
        // The last speed read is not the speed of a unit that no longer answers.
        SetPanel(kSpeedPanel, "", PanelAlignment::Left);
        state_.Unit.RecordNoReply();
        return;
    }
    // The request succeeded, so there is a link.
    cVX40& link = *link_;
    TakeStatus(link);
    Identify(link);
    ShowState();
    ShowMachineIndicators();
    FollowWorkProgram(link);
    FollowAccountingProgram();
    if (InitialisationDue()) {
        SendInitialisationBlock(link);
    }
}

// The totals follow the grading on the pass after a poll, one class at a time, so that a poll
// never waits for more than that one exchange. Nothing is read while the unit does anything
// but grade, a download runs, a test or an exchange of our own holds the unit, or a lot is
// closing: the end of a lot reads the totals itself.
void SupervisionLoop::ReadTotalsBetweenPolls()
{
    if (totalsReadSincePoll_) {
        return;
    }
    totalsReadSincePoll_ = true;
    if (!state_.Unit.UnitOn() || state_.Unit.UnitState() != ControlUnitState::Working ||
        TransferRunning() || state_.Tests.Running() || state_.Lot.Closing()) {
        return;
    }
    parts_.lot.ReadNextTotalsClass();
}

// "A1" once the board is known to carry the traceability fields; a board not read yet, or whose
// type could not be read, keeps the short request. The type outlives a unit switched off.
bool SupervisionLoop::RequestStatus()
{
    if (link_ == nullptr) {
        return false;
    }
    return state_.Unit.BoardType() >= kFirstExtendedBoard ? link_->RequestStatusExtended()
                                                          : link_->RequestStatus();
}

void SupervisionLoop::TakeStatus(cVX40& link)
{
    state_.Unit.RecordReply(link.Status());
    SetUnitStatePanel(unitStatePanelText_, PanelAlignment::Left);
}

void SupervisionLoop::ShowState()
{
    const StateShown* shown = FindState(state_.Unit.Status().StateLetter);
    if (shown == nullptr) {
        return;
    }
    state_.Unit.RecordState(shown->State);
    SetUnitStatePanel(shown->PanelText, PanelAlignment::Left);
    switch (shown->State) {
        case ControlUnitState::Standby:
            SetFeedBlockWarning(true);
            ReloadLostProgramsInStandby();
            break;
        case ControlUnitState::Working:
            FollowWorkingUnit();
            break;
        default:
            SetFeedBlockWarning(true);
            break;
    }
}

// Accounting program 0 means the unit has lost its programs: those of the open delivery note,
// or of the temporary note restored at start-up, go back in.
void SupervisionLoop::ReloadLostProgramsInStandby()
{
    if (ReportedAccountingProgram() != 0) {
        return;
    }
    if (state_.Lot.NoteOpen()) {
        ReloadOpenNote();
    } else if (state_.Lot.RestoredProgram() > 0) {
        if (state_.Lot.RestoredProgram() <= parts_.downloads.ProgramCount()) {
            ReloadTemporaryNote();
        } else {
            state_.Lot.ForgetRestoredProgram();
        }
    }
}

void SupervisionLoop::FollowWorkingUnit()
{
    const int work = ReportedWorkProgram();
    if (work >= 1 && work <= kLastRealProgram) {
        SetFeedBlockWarning(false);
    }
    const bool noRealProgram = work == 0 || work > kLastRealProgram;
    if (noRealProgram && work != state_.Lot.PreviousWorkProgram() &&
        state_.Lot.PreviousWorkProgram() > 0) {
        parts_.downloads.LoadWorkProgramIntoUnit(state_.Lot.PreviousWorkProgram());
        state_.Lot.ForgetPreviousWorkProgram();
    }
    if (ReportedAccountingProgram() != 0 || TransferRunning()) {
        return;
    }
    if (state_.Lot.NoteOpen()) {
        ReloadOpenNote();
    } else {
        ReloadTemporaryNoteIfRestored();
    }
}

// A restored program number past the end of the store can no longer be loaded: it is
// forgotten rather than tried at every poll.
void SupervisionLoop::ReloadTemporaryNoteIfRestored()
{
    if (state_.Lot.RestoredProgram() <= 0 && state_.Lot.RestoredAccountingProgram() <= 0) {
        return;
    }
    const int programCount = parts_.downloads.ProgramCount();
    if (state_.Lot.RestoredProgram() > programCount) {
        state_.Lot.ForgetRestoredProgram();
    }
    if (state_.Lot.RestoredAccountingProgram() <= programCount) {
        ReloadTemporaryNote();
    } else {
        state_.Lot.ForgetRestoredAccountingProgram();
    }
}

void SupervisionLoop::ReloadOpenNote()
{
    if (state_.Lot.ResumedNote() >= 1 &&
        state_.Lot.ResumedNote() == state_.Lot.NoteWithoutProgram()) {
        return;
    }
    ReloadNote(state_.Lot.ResumedNote(),
               "Reload Bolla " + std::to_string(state_.Lot.ResumedNote()) + " \r\n");
}

// The temporary note: the programs in use when the workstation last ended.
void SupervisionLoop::ReloadTemporaryNote()
{
    ReloadNote(0, "reload Bolla (0)\r\n");
}

void SupervisionLoop::ReloadNote(int note, std::string_view logText)
{
    {
        const TestScreenScope exchange(state_.Tests, kOwnExchangeScreen);
        parts_.downloads.LoadNoteIntoUnit(note);
    }
    log_.WriteLog(logText);
}

void SupervisionLoop::ShowMachineIndicators()
{
    const rcStateMachine& status = state_.Unit.Status();
    state_.Unit.RecordStateDigit();
    // Tenths of cups per second: "125" reads 12,5.
    const std::string_view speed = status.SpeedText;
    SetPanel(kSpeedPanel,
             std::string(CharactersAt(speed, 1, 2)) + "," + std::string(CharactersAt(speed, 3, 1)) +
                 " tz/s",
             PanelAlignment::Left);
    SetCupNumber(CharactersAt(status.CupNumberText, 1, 3));
    parts_.bins.ApplyBinSignals(status.BinFlagText, status.TraceCountText);
}

// A work program the unit reports for the first time is shown, its speeds are sent and the
// totals are read anew.
void SupervisionLoop::FollowWorkProgram(cVX40& link)
{
    // Only a number is followed: the 99 that stands for an unreadable field is no program, and
    // a program whose download was given up is only part of one.
    const std::optional<int> reported = TryStrToInt(state_.Unit.Status().WorkProgramText);
    if (!reported || *reported == state_.Unit.WorkProgram() || *reported < 1 ||
        *reported == state_.Lot.AbandonedWorkProgram()) {
        return;
    }
    const int work = *reported;
    state_.Unit.FollowWorkProgram(work);
    if (VisibleFrameIs(2)) {
        parts_.production.ShowProgramName(work);
    }
    parts_.production.ShowWorkProgram();
    const int speedBar = parts_.editor.FeedSpeed().Position;
    parts_.gauges.MoveSpeedBar(speedBar);
    const int first = parts_.editor.MachineSpeed().Position;
    state_.Unit.KeepFeedField(ZeroFilledNumber(first * kSpeedFieldMaximum / kScrollBar1Maximum, 3));
    link.SendSpeeds(state_.Unit.FeedField() + ZeroFilledNumber(speedBar, 3) +
                    state_.Unit.SpeedTail());
    parts_.lot.RefreshTotals();
    log_.WriteLog("Reload program\r\n");
}

void SupervisionLoop::FollowAccountingProgram()
{
    // Short status replies carry no accounting program, and an unreadable field is none.
    if (TransferRunning() || state_.Unit.BoardType() < kFirstExtendedBoard) {
        return;
    }
    const std::optional<int> reported = TryStrToInt(state_.Unit.Status().AccountingProgramText);
    if (!reported || *reported == state_.Unit.AccountingProgram() || *reported < 1 ||
        *reported == state_.Lot.AbandonedAccountingProgram()) {
        return;
    }
    const int accounting = *reported;
    state_.Unit.FollowAccountingProgram(accounting);
    if (VisibleFrameIs(1)) {
        parts_.production.ShowProgramName(accounting);
    }
    parts_.production.ShowAccountingProgram();
    log_.WriteLog("Reload program contabilità\r\n"_cp);
}

int SupervisionLoop::ReportedWorkProgram() const
{
    return ReportedProgramNumber(state_.Unit.Status().WorkProgramText);
}

// Short status replies carry no accounting program; whatever an earlier long reply left in
// the field is not this board's.
int SupervisionLoop::ReportedAccountingProgram() const
{
    if (state_.Unit.BoardType() < kFirstExtendedBoard) {
        return kUnreadableProgram;
    }
    return ReportedProgramNumber(state_.Unit.Status().AccountingProgramText);
}

bool SupervisionLoop::TransferRunning() const
{
    return parts_.downloads.TransferRunning();
}

}  // namespace ortavel
