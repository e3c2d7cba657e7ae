// The lots and delivery notes side of the workstation: the note editor, the lot header, the
// totals and resets, the costs and the company header, the end of a lot and its printout, and
// the lot kept across a restart. It owns their view models and serves their menu entries.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "archive/backup.h"
#include "archive/company_files.h"
#include "archive/delivery_note.h"
#include "archive/work_state.h"
#include "link/unit_link_handle.h"
#include "notes/company_header_model.h"
#include "notes/cost_settings.h"
#include "notes/end_of_lot.h"
#include "notes/lot_bins.h"
#include "notes/lot_header.h"
#include "notes/lot_totals.h"
#include "notes/note_editor.h"
#include "notes/note_menus.h"
#include "notes/note_printing.h"
#include "notes/production_measure.h"
#include "reports/report_printer.h"
#include "supervision/held_messages_ui.h"
#include "supervision/loop_roles.h"

namespace ortavel {

class EventLog;
class EventSink;
class LotRecorder;
class MenuOperations;
class NoteArchive;
class ProductionDisplay;
class ProgramStore;
class Ui;
class cVX40;
struct MachineConfig;
struct PlatformSettings;
struct ProductionTotals;
struct SupervisionState;

// What the notes reach of the rest of the workstation: the records they share and the bins.
struct NoteOperationsContext {
    Ui& ui;
    // The link the totals are read on.
    const UnitLinkHandle& link;
    const MachineConfig& config;
    const PlatformSettings& platform;
    SupervisionState& state;
    NoteArchive& archive;
    ProgramStore& store;
    ProductionDisplay& production;
    ProductionTotals& totals;
    CompanyHeader& company;
    // The bin traceability: a lot ended by a bin's unload takes its code as the note's text.
    LotBins& bins;
    // Where an end of lot nobody watched names the file it printed into.
    const EventLog& log;
    // The lot database: every closed lot, and the archive's mirror.
    LotRecorder& lots;
    // Each closed lot is an event too.
    EventSink& events;
    // The installation's printer, made at start-up; without one nothing is printed.
    const std::unique_ptr<ReportPrinter>& printer;
    std::filesystem::path workingFolder;
    WallClock clock;
    SettleWait settle;
};

// It answers the loop's lot role and program loading's resumption role itself.
class NoteOperations : public LotAccounts,
                       public NoteResumption,
                       public ContinuedNote,
                       private LotTotalsPorts,
                       private LotEndDisplay,
                       private EndOfLotPorts {
public:
    explicit NoteOperations(NoteOperationsContext context);
    NoteOperations(const NoteOperations&) = delete;
    NoteOperations& operator=(const NoteOperations&) = delete;

    void RegisterMenus(MenuOperations& menus);

    // ---- Start-up and exit ----
    // "lm3.az" and "q83.cst", with the stored costs applied.
    void LoadCompanyFiles();
    // "lm3.tmp": the note being continued and the programs to reload. False when the file was
    // missing or cut short.
    bool RestoreLot();
    // "dati.tmp" into the lot header and its dialog.
    void RestoreLotHeader();
    // The production and cost measure starts now.
    void StartMeasure(double minutes);
    // The exit's part of the lot: the totals are read and a continued note brought up to date
    // (without printing or resetting), so that it is still open at the next start.
    void FinishLotForExit();
    // "lm3.tmp" from the lot in progress, and "dati.tmp" from the lot header.
    void SaveLot();
    void SaveLotHeader() const;

    // ---- What the loop and the downloads use ----
    // The end of a lot. One the countdown runs asks nothing on its way: its messages are shown
    // after its steps, one at a time.
    void CloseLot(LotEnd end);
    void EndLotByCountdown() override { CloseLot(LotEnd::ByCountdown); }
    void RefreshTotals() override { lotTotals_.RefreshTotals(); }
    void ReadNextTotalsClass() override { lotTotals_.ReadNextClassWhenDue(); }
    // A note resumed into the unit: loaded into the editor, its header put into "Dati Bolla"
    // (0: the temporary note keeps the header "dati.tmp" gave), then kept as the lot's.
    void ReadWorkState(WorkStateRestored& restored) override;
    bool ResumeNoteInEditor(int note, ResumedNoteLines& lines) override;
    void FillLotHeaderFields(int note) override;
    void RestartCostMeasure() override { lotTotals_.RestartCostMeasure(); }
    ListSelection NoteList() override;
    void KeepLotHeader() override;
    bool NoteContinued() const override;

private:
    // What the totals and the end of a lot show and reach.
    void ShowProduction() override;
    void ShowHourlyProduction(const std::string& text) override;
    void ShowCost(const std::string& text) override;
    void ShowNoteNumber(const std::string& text) override;
    void ShowAccountingHeading(const std::string& text) override;
    void ShowProgramName(int program) override;
    void ShowAccountingProgram() override;
    std::optional<std::string> TakeFinishedBinCode() override;
    void ExportLastNoteOfLot() override;
    PrintOutcome PrintNote(int registration, const std::optional<ReportCostLines>& costs,
                           PrintAttendance attendance) override;
    void LotHeaderChanged() override;
    void RewriteTraceabilityMemo() override;
    void RecordClosedLot(LotEnd end, int noteRecord, const std::string& binCode) override;

    std::string ProgramName(int program) const;
    void CloseLotSteps(LotEnd end);
    std::optional<NotePrintContext> MakePrintContext();
    NoteContext MakeNoteContext();
    void KeepLotInWorkState();
    void WriteLotHeader();
    void WriteWorkState();
    void ExportArchive();
    void NewNote();
    void EditNote();
    void DeleteNote();
    void PrintArchivedNote();
    void PrintLotInProgress();
    void EditLotHeader();
    void EditCompanyHeader();
    void EditCostSettings();

    NoteOperationsContext context_;
    // The operator's Ui as the end of a lot reaches it: held while a countdown's end runs.
    HeldMessagesUi lotUi_;
    DeliveryNote note_;  // the note editor's record: whatever note it last opened
    // The lot in progress as the work state keeps it: restored at start-up, brought up to date
    // by each end of lot and, at the exit, from the accounting view. Kept apart from note_ so
    // that a note opened in the editor never becomes the lot's figures.
    DeliveryNote lotInProgress_;
    LotHeader lotHeader_;
    ProductionMeasure measure_;
    CostsInUse costsInUse_;
    CostSettingsModel costModel_;
    CompanyHeaderModel companyModel_;
    LotHeaderModel lotHeaderModel_;
    NoteEditorModel noteEditor_;
    LotTotals lotTotals_;
    LotClosing lotClosing_;
};

}  // namespace ortavel
