// The lot's accounting as the workstation offers it: the totals and resets of "&Lavorazione",
// the end of a lot, the archive export, and the lot kept across a restart.
#include "archive/note_export.h"
#include "base/formats.h"
#include "platform/files.h"
#include "reports/report_menus.h"
#include "supervision/workstation.h"

namespace ortavel {

namespace {

constexpr std::string_view kArchiveExportFile = "archivio.txt";
constexpr std::string_view kLastNoteExportFile = "traccia.txt";

}  // namespace

void Workstation::ConnectNotes()
{
    LotTotalsExtensions totals;
    totals.ShowProduction = [this] { production_.ShowProduction(); };
    totals.ShowHourlyProduction = [this](const std::string& text) {
        production_.ShowHourlyProduction(text);
    };
    totals.ShowCost = [this](const std::string& text) { production_.ShowCost(text); };
    lotTotals_.SetExtensions(std::move(totals));

    EndOfLotExtensions closing;
    closing.ShowNoteNumber = [this](const std::string& text) { production_.ShowNoteNumber(text); };
    closing.ShowAccountingHeading = [this](const std::string& text) {
        production_.ShowAccountingHeading(text);
    };
    closing.ShowProgramName = [this](int program) { production_.ShowProgramName(program); };
    closing.ShowAccountingProgram = [this] { production_.ShowAccountingProgram(); };
    // The note is already in the archive when its export fails: the operator is told, and the
    // lot still closes, so that it is never stored twice.
    closing.ExportLastNote = [this] {
        try {
            ExportLastNote(setup_.WorkingFolder, platform_.TraceFolder, kLastNoteExportFile, note_);
        } catch (const FileError& error) {
            Inform(MessageKind::Error, error.what());
        }
    };
    closing.PrintNote = [this](int registration, const std::optional<ReportCostLines>& costs) {
        if (auto context = MakeNotePrintContext()) {
            PrintEditorNote(*context, registration, costs);
        }
    };
    closing.LotHeaderChanged = [this] { lotHeaderModel_.Fill(lotHeader_); };
    lotClosing_.SetExtensions(std::move(closing));

    LoopExtensions& loop = loop_.Extensions();
    loop.RefreshTotals = [this] { lotTotals_.RefreshTotals(); };
    loop.EndOfLot = [this] { CloseLot(true); };
}

void Workstation::RefreshTotals()
{
    lotTotals_.RefreshTotals();
}

void Workstation::ResetAccountingTotals()
{
    lotTotals_.ResetAccountingTotals();
}

void Workstation::ResetWorkTotals()
{
    lotTotals_.ResetWorkTotals();
}

void Workstation::RestartCostMeasure()
{
    lotTotals_.RestartCostMeasure();
}

void Workstation::EndOfLot()
{
    CloseLot(true);
}

// The end of a lot leaves the note it made in the editor's record: that is the lot's own now.
void Workstation::CloseLot(bool reset)
{
    lotClosing_.EndOfLot(reset);
    lotInProgress_ = note_;
}

void Workstation::ExportArchive()
{
    ortavel::ExportArchive(setup_.WorkingFolder, platform_.TraceFolder, kArchiveExportFile, note_);
}

NoteContext Workstation::MakeNoteContext()
{
    return NoteContext{ui_,     noteArchive_,       programStore_,   noteEditor_,
                       config_, state_.ResumedNote, state_.NoteOpen, setup_.Clock};
}

void Workstation::NewNote()
{
    auto context = MakeNoteContext();
    ortavel::NewNote(context);
}

void Workstation::EditNote()
{
    auto context = MakeNoteContext();
    ortavel::EditNote(context);
}

void Workstation::DeleteNote()
{
    auto context = MakeNoteContext();
    ortavel::DeleteNote(context);
}

void Workstation::EditLotHeader()
{
    ortavel::EditLotHeader(ui_, lotHeaderModel_, lotHeader_);
}

void Workstation::EditCompanyHeader()
{
    ortavel::EditCompanyHeader(ui_, companyModel_, companyHeader_, setup_.WorkingFolder);
}

void Workstation::EditCostSettings()
{
    ortavel::EditCostSettings(ui_, costModel_, measure_, costsInUse_, setup_.WorkingFolder,
                              [this] { lotTotals_.RefreshTotals(); });
}

// None while the installation has no printer to print on.
std::optional<NotePrintContext> Workstation::MakeNotePrintContext()
{
    if (!printer_) {
        return std::nullopt;
    }
    return NotePrintContext{ui_,     noteArchive_,   programStore_, noteEditor_,
                            config_, companyHeader_, *printer_};
}

void Workstation::PrintArchivedNote()
{
    if (auto context = MakeNotePrintContext()) {
        ortavel::PrintArchivedNote(*context);
    }
}

void Workstation::PrintLotInProgress()
{
    if (auto context = MakeNotePrintContext()) {
        LotInProgress lot{state_,      lotTotals_, measure_, lotHeader_, production_.Accounting(),
                          setup_.Clock};
        ortavel::PrintLotInProgress(*context, lot);
    }
}

void Workstation::PrintProgramReport()
{
    if (!printer_) {
        return;
    }
    ProgramReportContext context{ui_,     programStore_, programEditor_, companyHeader_,
                                 config_, *printer_,     setup_.Clock};
    ortavel::PrintProgramReport(context);
}

// The work state keeps the lot header and what the accounting view shows, so that the lot
// carries on after a restart. The view holds the lot's totals only when the unit answered:
// otherwise the totals restored at start-up are kept rather than replaced by an empty view.
void Workstation::KeepLotInWorkState()
{
    lotInProgress_.ProducerCode = lotHeader_.Code;
    lotInProgress_.ProducerName = lotHeader_.Description;
    lotInProgress_.NoteNumber = lotHeader_.Number;
    lotInProgress_.Remark = lotHeader_.Note;
    if (!state_.UnitOn) {
        return;
    }
    const AccountingFrameModel& shown = production_.Accounting();
    lotInProgress_.SelectionReject = FirstCommaAsPoint(shown.NonPesato);
    lotInProgress_.BenchReject = FirstCommaAsPoint(shown.Pesato);
    for (std::size_t calibre = 0; calibre < lotInProgress_.CalibreTotal.size(); ++calibre) {
        lotInProgress_.CalibreTotal[calibre] = FirstCommaAsPoint(shown.TotC[calibre]);
    }
}

}  // namespace ortavel
