#include "notes/note_operations.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "archive/grading_program.h"
#include "archive/note_archive.h"
#include "archive/note_export.h"
#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "config/platform_settings.h"
#include "link/event_log.h"
#include "lotdb/lot_recorder.h"
#include "notes/closed_lot_facts.h"
#include "operator/event_sink.h"
#include "operator/menu_operations.h"
#include "platform/files.h"
#include "supervision/production_display.h"
#include "supervision/program_loading.h"
#include "supervision/supervision_state.h"

namespace ortavel {
namespace {

constexpr std::string_view kArchiveExportFile = "archivio.txt";
constexpr std::string_view kLastNoteExportFile = "traccia.txt";

// A file that cannot be written is named to the operator and the work goes on.
void ReportingFileErrors(Ui& ui, const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& error) {
        ui.ShowMessage(MessageKind::Error, error.what());
    }
}

}  // namespace

NoteOperations::NoteOperations(NoteOperationsContext context)
    : context_(std::move(context)),
      lotUi_(context_.ui),
      noteEditor_(context_.ui, context_.archive, context_.store, note_, context_.config),
      lotTotals_(context_.state, context_.config, context_.platform, context_.totals, measure_,
                 lotUi_, context_.link, context_.clock, context_.settle, *this),
      lotClosing_(context_.state, context_.config, lotUi_, lotTotals_, measure_, noteEditor_,
                  context_.archive, lotHeader_, context_.production.Accounting(), context_.clock,
                  *this, *this)
{
}

void NoteOperations::ShowProduction()
{
    context_.production.ShowProduction();
}

void NoteOperations::ShowHourlyProduction(const std::string& text)
{
    context_.production.ShowHourlyProduction(text);
}

void NoteOperations::ShowCost(const std::string& text)
{
    context_.production.ShowCost(text);
}

void NoteOperations::ShowNoteNumber(const std::string& text)
{
    context_.production.ShowNoteNumber(text);
}

void NoteOperations::ShowAccountingHeading(const std::string& text)
{
    context_.production.ShowAccountingHeading(text);
}

void NoteOperations::ShowProgramName(int program)
{
    context_.production.ShowProgramName(program);
}

void NoteOperations::ShowAccountingProgram()
{
    context_.production.ShowAccountingProgram();
}

std::optional<std::string> NoteOperations::TakeFinishedBinCode()
{
    return context_.bins.TakeFinishedBinCode();
}

void NoteOperations::RecordClosedLot(LotEnd end, int noteRecord, const std::string& binCode)
{
    const UnitRecord& unit = context_.state.Unit;
    const ClosedLot lot = MakeClosedLot({
        .End = end,
        .ClosedAt = context_.clock(),
        .NoteRecord = noteRecord,
        .BinCode = binCode,
        .Header = lotHeader_,
        .Totals = context_.totals,
        .Measure = measure_,
        .WeightMultiplier = context_.config.WeightMultiplier,
        .WorkProgram = unit.WorkProgram(),
        .WorkProgramName = ProgramName(unit.WorkProgram()),
        .AccountingProgram = unit.AccountingProgram(),
        .AccountingProgramName = ProgramName(unit.AccountingProgram()),
    });
    context_.lots.RecordClosedLot(lot);
    std::string text = "Partita chiusa (" + std::string(ClosingKindText(lot.Closing)) + "): ";
    text += noteRecord >= 1 ? "bolla n. " + std::to_string(noteRecord) : "non archiviata";
    text += ", " + FormatFixedComma(static_cast<double>(lot.TotalGrams) / 1000.0, 1, 1) + " kg";
    if (!binCode.empty()) {
        text += ", cassone " + binCode;
    }
    context_.events.Record(EventKind::Lot, EventSeverity::Info, text);
}

// A program missing from the store, or a store that cannot be read, leaves no name to keep:
// the lot is recorded all the same.
std::string NoteOperations::ProgramName(int program) const
{
    GradingProgram loaded;
    try {
        if (program >= 1 && context_.store.LoadProgram(program, loaded)) {
            return loaded.Name;
        }
    } catch (const std::exception&) {
    }
    return {};
}

PrintOutcome NoteOperations::PrintNote(int registration,
                                       const std::optional<ReportCostLines>& costs,
                                       PrintAttendance attendance)
{
    auto context = MakePrintContext();
    if (!context) {
        return {};
    }
    PrintOutcome printout;
    try {
        printout = PrintEditorNote(*context, registration, costs, attendance);
    } catch (const std::runtime_error& failure) {
        lotUi_.ShowMessage(MessageKind::Error, failure.what());
        return {};
    }
    if (attendance == PrintAttendance::Unattended && !printout.PdfFile.empty()) {
        context_.log.WriteLog("Bolla " + std::to_string(registration) + " stampata nel file " +
                              Utf8ToCp1252(printout.PdfFile.string()) + "\r\n");
    }
    return printout;
}

void NoteOperations::LotHeaderChanged()
{
    lotHeaderModel_.Fill(lotHeader_);
}

void NoteOperations::RewriteTraceabilityMemo()
{
    context_.bins.RewriteMemo();
}

void NoteOperations::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::LavorazioneAzzeramentoContabile,
              [this] { lotTotals_.ResetAccountingTotals(); });
    menus.Add(MenuItem::LavorazioneAzzeramentoLavoro, [this] { lotTotals_.ResetWorkTotals(); });
    menus.Add(MenuItem::LavorazioneTotali, [this] { lotTotals_.RefreshTotals(); });
    menus.Add(MenuItem::LavorazioneFinePartita, [this] { CloseLot(LotEnd::ByOperator); });
    menus.Add(MenuItem::LavorazioneCosti, [this] { lotTotals_.RestartCostMeasure(); });
    menus.Add(MenuItem::LavorazioneDati, [this] { EditLotHeader(); });
    menus.Add(MenuItem::LavorazioneStampa, [this] { PrintLotInProgress(); });
    menus.Add(MenuItem::BolleExport, [this] { ExportArchive(); });
    menus.Add(MenuItem::BolleModifica, [this] { EditNote(); });
    menus.Add(MenuItem::BolleNuova, [this] { NewNote(); });
    menus.Add(MenuItem::BolleCancella, [this] { DeleteNote(); });
    menus.Add(MenuItem::BolleStampa, [this] { PrintArchivedNote(); });
    menus.Add(MenuItem::InstallazioneAzienda, [this] { EditCompanyHeader(); });
    menus.Add(MenuItem::InstallazioneCosti, [this] { EditCostSettings(); });
}

// ---- Start-up and exit --------------------------------------------------------------------

void NoteOperations::LoadCompanyFiles()
{
    context_.company = LoadCompanyHeader(context_.workingFolder);
    ApplyStoredCostSettings(LoadCostSettings(context_.workingFolder), costModel_, measure_,
                            costsInUse_);
}

// "lm3.tmp" brings back the note being continued and the programs that were in the unit, so
// that the loop can reload a unit that lost them.
bool NoteOperations::RestoreLot()
{
    SupervisionState& state = context_.state;
    WorkStateRestored restored;
    restored.Note = note_;
    const bool complete = LoadWorkState(context_.workingFolder, restored);
    note_ = restored.Note;
    lotInProgress_ = restored.Note;
    state.Lot.RestorePrograms(restored.PendingProgram, restored.RestoredAccountingProgram);
    if (restored.ResumedNote >= 1) {
        state.Lot.OpenNote();
        state.Lot.ResumeNote(restored.ResumedNote);
        context_.production.ShowNoteNumber(RightAlignedNumber(restored.ResumedNote, 4));
    }
    return complete;
}

void NoteOperations::RestoreLotHeader()
{
    lotHeader_ = LoadLotHeader(context_.workingFolder);
    lotHeaderModel_.Fill(lotHeader_);
}

void NoteOperations::StartMeasure(double minutes)
{
    measure_.LotStartWeight = 0;
    measure_.LotStartTime = minutes;
}

// A lot that continues the temporary note stays in the work state only: closing it here would
// add a note to the archive at every exit, and the lot would be counted again at its real end.
void NoteOperations::FinishLotForExit()
{
    const SupervisionState& state = context_.state;
    if (!state.Unit.UnitOn()) {
        return;
    }
    lotTotals_.RefreshTotals();
    if (state.Lot.ContinuesArchivedNote()) {
        CloseLot(LotEnd::AtExit);
    }
}

void NoteOperations::SaveLot()
{
    const SupervisionState& state = context_.state;
    KeepLotInWorkState();
    SaveWorkState(context_.workingFolder, state.Lot.NoteOpen() ? state.Lot.ResumedNote() : 0,
                  state.Unit.AccountingProgram(), lotInProgress_);
}

void NoteOperations::SaveLotHeader() const
{
    ortavel::SaveLotHeader(context_.workingFolder, lotHeader_);
}

// The header goes to "dati.tmp" as soon as it changes, not only at the exit: after a power
// cut or a crash the lot restarts with the header the operator typed, rather than with the one
// of the last orderly exit, which may be a lot already closed.
void NoteOperations::WriteLotHeader()
{
    ReportingFileErrors(lotUi_, [this] { SaveLotHeader(); });
}

// The work state keeps the lot header and what the accounting view shows, so that the lot
// carries on after a restart. The view holds the lot's totals only when the unit answered:
// otherwise the totals restored at start-up are kept rather than replaced by an empty view.
void NoteOperations::KeepLotInWorkState()
{
    lotInProgress_.ProducerCode = lotHeader_.Code;
    lotInProgress_.ProducerName = lotHeader_.Description;
    lotInProgress_.NoteNumber = lotHeader_.Number;
    lotInProgress_.Remark = lotHeader_.Note;
    if (!context_.state.Unit.UnitOn()) {
        return;
    }
    const AccountingFrameModel& shown = context_.production.Accounting();
    lotInProgress_.SelectionReject = FirstCommaAsPoint(shown.NonPesato);
    lotInProgress_.BenchReject = FirstCommaAsPoint(shown.Pesato);
    for (std::size_t calibre = 0; calibre < lotInProgress_.CalibreTotal.size(); ++calibre) {
        lotInProgress_.CalibreTotal[calibre] = FirstCommaAsPoint(shown.TotC[calibre]);
    }
}

// The work state goes to disk when the lot changes meaning (a note taken up, a lot ended), not
// only at the exit: after a crash or a power cut the workstation restarts with the lot it had.
// From the work state of the last orderly exit it would take a note since closed for the lot,
// or miss the note being continued and store its weights a second time as a new one.
void NoteOperations::WriteWorkState()
{
    const SupervisionState& state = context_.state;
    if (state.Unit.AccountingProgram() <= 0 && state.Unit.WorkProgram() <= 0) {
        return;
    }
    ReportingFileErrors(lotUi_, [this] { SaveLot(); });
}

// ---- The lot ------------------------------------------------------------------------------

// A countdown's end of lot: any error of its steps (a file, the printer, the archive) waits for
// them to be over, like its messages.
void NoteOperations::CloseLot(LotEnd end)
{
    if (context_.state.Lot.Closing()) {
        return;
    }
    if (end != LotEnd::ByCountdown) {
        CloseLotSteps(end);
        return;
    }
    {
        const HeldMessagesUi::Hold held(lotUi_);
        try {
            CloseLotSteps(end);
        } catch (const std::exception& error) {
            lotUi_.ShowMessage(MessageKind::Error, error.what());
        }
    }
    lotUi_.ShowHeldMessages();
}

// The end of a lot leaves the note it made in the editor's record: that is the lot's own now.
void NoteOperations::CloseLotSteps(LotEnd end)
{
    const LotRecorder::ClosingLot closing(context_.lots);
    lotClosing_.EndOfLot(end);
    lotInProgress_ = note_;
    // The header is empty now and the counters zero: the next lot starts from them after a
    // crash too.
    if (end != LotEnd::AtExit) {
        WriteLotHeader();
        WriteWorkState();
    }
}

// The note is already in the archive when its export fails: the operator is told, and the lot
// still closes, so that it is never stored twice.
void NoteOperations::ExportLastNoteOfLot()
{
    ReportingFileErrors(lotUi_, [this] {
        ExportLastNote(context_.workingFolder, context_.platform.TraceFolder, kLastNoteExportFile,
                       note_);
    });
}

bool NoteOperations::NoteContinued() const
{
    return context_.state.Lot.ContinuesArchivedNote();
}

void NoteOperations::ReadWorkState(WorkStateRestored& restored)
{
    LoadWorkState(context_.workingFolder, restored);
}

bool NoteOperations::ResumeNoteInEditor(int note, ResumedNoteLines& lines)
{
    const LoadedNote loaded = noteEditor_.LoadNoteIntoEditor(note);
    if (loaded.Loaded) {
        lines.NoteLines = loaded.StagedNoteLines;
        lines.Program = loaded.Program;
    }
    return loaded.Loaded;
}

ListSelection NoteOperations::NoteList()
{
    return NoteListSelection(context_.archive.ListNotes(), NoteListUse::Edit);
}

// An archived note brings its own header; the temporary note keeps the one the dialog already
// holds from "dati.tmp".
void NoteOperations::FillLotHeaderFields(int note)
{
    if (note >= 1) {
        lotHeaderModel_.Fill({.Code = noteEditor_.Text("CodProd"),
                              .Description = noteEditor_.Text("NomeProd"),
                              .Note = noteEditor_.Text("Note"),
                              .Number = noteEditor_.Text("Numero")});
    }
}

void NoteOperations::EditLotHeader()
{
    ortavel::EditLotHeader(context_.ui, lotHeaderModel_, lotHeader_);
    WriteLotHeader();
}

void NoteOperations::KeepLotHeader()
{
    lotHeader_ = lotHeaderModel_.Header();
    WriteLotHeader();
    WriteWorkState();
}

// ---- The notes ----------------------------------------------------------------------------

void NoteOperations::ExportArchive()
{
    ortavel::ExportArchive(context_.workingFolder, context_.platform.TraceFolder,
                           kArchiveExportFile, note_);
    const std::filesystem::path written =
        std::filesystem::path(context_.platform.TraceFolder) / kArchiveExportFile;
    context_.ui.ShowNotice("Bolle esportate nel file " + Utf8ToCp1252(written.string()));
}

NoteContext NoteOperations::MakeNoteContext()
{
    SupervisionState& state = context_.state;
    return NoteContext{context_.ui,     context_.archive, context_.store,       noteEditor_,
                       context_.config, state.Lot,        state.Lot.NoteOpen(), context_.clock};
}

void NoteOperations::NewNote()
{
    auto context = MakeNoteContext();
    ortavel::NewNote(context);
}

void NoteOperations::EditNote()
{
    auto context = MakeNoteContext();
    ortavel::EditNote(context);
}

void NoteOperations::DeleteNote()
{
    auto context = MakeNoteContext();
    ortavel::DeleteNote(context);
}

// None while the installation has no printer to print on.
std::optional<NotePrintContext> NoteOperations::MakePrintContext()
{
    if (!context_.printer) {
        return std::nullopt;
    }
    return NotePrintContext{context_.ui,     context_.archive, context_.store,   noteEditor_,
                            context_.config, context_.company, *context_.printer};
}

void NoteOperations::PrintArchivedNote()
{
    if (auto context = MakePrintContext()) {
        ortavel::PrintArchivedNote(*context);
    }
}

void NoteOperations::PrintLotInProgress()
{
    if (auto context = MakePrintContext()) {
        LotInProgress lot{
            context_.state, lotTotals_, measure_, lotHeader_, context_.production.Accounting(),
            context_.clock};
        ortavel::PrintLotInProgress(*context, lot);
    }
}

// ---- Installation -------------------------------------------------------------------------

void NoteOperations::EditCompanyHeader()
{
    ortavel::EditCompanyHeader(context_.ui, companyModel_, context_.company,
                               context_.workingFolder);
}

void NoteOperations::EditCostSettings()
{
    ortavel::EditCostSettings(context_.ui, costModel_, measure_, costsInUse_,
                              context_.workingFolder, [this] { lotTotals_.RefreshTotals(); });
}

}  // namespace ortavel
