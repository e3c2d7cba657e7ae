#include "notes/end_of_lot.h"

#include <string>
#include <utility>

#include "archive/note_archive.h"
#include "base/formats.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "notes/lot_in_editor.h"
#include "notes/lot_totals.h"
#include "notes/note_editor.h"
#include "operator/ui_port.h"
#include "supervision/supervision_state.h"
#include "supervision/unit_off.h"

namespace ortavel {

using namespace literals;

namespace {

constexpr std::string_view kUndeclaredLotTotal = "       0";

}  // namespace

LotClosing::LotClosing(SupervisionState& state, const MachineConfig& config, Ui& ui,
                       LotTotals& totals, const ProductionMeasure& measure, NoteEditorModel& editor,
                       NoteArchive& archive, LotHeader& lotHeader,
                       const AccountingFrameModel& accountingView, WallClock clock,
                       LotEndDisplay& display, EndOfLotPorts& ports)
    : state_(state),
      config_(config),
      ui_(ui),
      totals_(totals),
      measure_(measure),
      editor_(editor),
      archive_(archive),
      lotHeader_(lotHeader),
      accountingView_(accountingView),
      clock_(std::move(clock)),
      display_(display),
      ports_(ports)
{
}

void LotClosing::EndOfLot(LotEnd end)
{
    if (state_.Lot.Closing() || RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    const LotRecord::ClosingHold closing(state_.Lot);
    const bool resetAfter = end != LotEnd::AtExit;
    display_.ShowNoteNumber(std::string());
    FirstEndOfLotCaption();
    const int program = NoteProgram();
    editor_.Show("NProgramma", ZeroFilledNumber(program, 2));
    editor_.SetRecalcPartita(false);
    editor_.SetRecalcScarto(false);
    std::string binCode;
    if (const auto code = ports_.TakeFinishedBinCode()) {
        binCode = *code;
        lotHeader_.Note = *code;
        ports_.LotHeaderChanged();
    }
    totals_.RefreshTotals();
    const std::optional<ReportCostLines> costs =
        PrepareReportCostLines(measure_, totals_.ProductionText());
    if (program == 0) {
        state_.Lot.CloseNote();
        return;
    }
    CopyAccountingView(program);
    const bool archived = config_.ArchivingEnabled != 0;
    const int registration = archived ? StoreNote() : RegistrationWithoutArchive();
    ports_.RecordClosedLot(end, archived ? registration : 0, binCode);
    if (!resetAfter) {
        return;
    }
    PrintOutcome printout;
    if (config_.PrintNoteOnLotEnd != 0) {
        printout = ports_.PrintNote(
            registration, costs,
            end == LotEnd::ByCountdown ? PrintAttendance::Unattended : PrintAttendance::Operator);
    }
    state_.Lot.CloseNote();
    lotHeader_ = LotHeader{};
    ports_.LotHeaderChanged();
    totals_.ResetAccountingCounters();
    ports_.RewriteTraceabilityMemo();
    TellWhatWasDone(registration, printout);
}

// A lot that is not archived has only its printout to tell of.
void LotClosing::TellWhatWasDone(int registration, const PrintOutcome& printout)
{
    if (config_.ArchivingEnabled == 0) {
        if (!printout.PdfFile.empty()) {
            ui_.ShowNotice(PdfFileNotice(printout.PdfFile));
        }
        return;
    }
    std::string notice = "Bolla n. " + std::to_string(registration) + " archiviata";
    if (!printout.PdfFile.empty()) {
        notice += "; " + PdfFileNotice(printout.PdfFile);
    }
    ui_.ShowNotice(notice);
}

void LotClosing::FirstEndOfLotCaption()
{
    if (accountingCaptionSet_) {
        return;
    }
    accountingCaptionSet_ = true;
    display_.ShowAccountingHeading(std::string("Contabile"));
    display_.ShowProgramName(state_.Unit.AccountingProgram());
    display_.ShowAccountingProgram();
    totals_.RefreshTotals();
}

int LotClosing::NoteProgram() const
{
    return state_.Unit.AccountingProgram() >= 1 ? state_.Unit.AccountingProgram()
                                                : state_.Unit.WorkProgram();
}

// The note takes what the accounting view shows, whichever view is on screen; a total shown in
// kilograms has a decimal comma, and with a point the note reads it as kilograms.
void LotClosing::CopyAccountingView(int program)
{
    ShowAccountingView(accountingView_, ShownDecimals::AsQuantities, editor_);
    editor_.Show("NProgramma", ZeroFilledNumber(program, 2));
    editor_.Show("TotalePart", kUndeclaredLotTotal);
    editor_.ShowDateTime(clock_());
}

// A lot that continues an archived note rewrites it; any other lot becomes a new note, which
// the traceability system then receives. Gives the note's record number.
int LotClosing::StoreNote()
{
    ShowLotHeader(lotHeader_, editor_);
    if (state_.Lot.ContinuesArchivedNote()) {
        editor_.StoreEditorAsNote(state_.Lot.ResumedNote());
        return state_.Lot.ResumedNote();
    }
    const int count = archive_.ListNotes().Count;
    editor_.StoreEditorAsNote(count + 1);
    ports_.ExportLastNoteOfLot();
    return count + 1;
}

// The number the note would have had, for the printout of a lot that is not archived.
int LotClosing::RegistrationWithoutArchive()
{
    if (state_.Lot.NoteOpen()) {
        return state_.Lot.ResumedNote();
    }
    return archive_.ListNotes().Count + 1;
}

}  // namespace ortavel
