// Printing a delivery note: an archived note chosen from the list ("&Bolle" > "&Stampa"), the
// lot in progress ("&Lavorazione" > "&Stampa") and the note the end of a lot has just closed.
// Each page is drawn from what the note editor shows, with the calibres of the note's program
// as the program editor shows them.
#pragma once

#include <optional>
#include <string>

#include "archive/company_files.h"
#include "archive/work_state.h"
#include "notes/production_measure.h"
#include "platform/local_time.h"
#include "reports/note_report.h"
#include "reports/report_printer.h"

namespace ortavel {

class LotTotals;
class NoteArchive;
class NoteEditorModel;
class ProgramStore;
class ReportPrinter;
class Ui;
struct AccountingFrameModel;
struct MachineConfig;
struct SupervisionState;

// What printing a note needs from the workstation, filled by it for each command.
struct NotePrintContext {
    Ui& ui;
    NoteArchive& archive;
    ProgramStore& store;
    NoteEditorModel& editor;
    const MachineConfig& config;
    const CompanyHeader& company;
    ReportPrinter& printer;
};

// The page's values: what the editor shows, the calibre names and limits of the program its
// NProgramma names, and the cost lines when given.
NoteReportInput NoteReportFromEditor(const NotePrintContext& context, int registration,
                                     const std::optional<ReportCostLines>& costs);

// Prints the editor's note under a registration number; status panel 2 follows the page.
PrintOutcome PrintEditorNote(NotePrintContext& context, int registration,
                             const std::optional<ReportCostLines>& costs,
                             PrintAttendance attendance = PrintAttendance::Operator);

// "&Bolle" > "&Stampa": the chosen note, recomputed as the list's "Partita" and "Scarto" say.
void PrintArchivedNote(NotePrintContext& context);

// What the lot in progress is printed from.
struct LotInProgress {
    const SupervisionState& state;
    LotTotals& totals;
    const ProductionMeasure& measure;
    const LotHeader& header;
    const AccountingFrameModel& accountingView;
    WallClock now;
};

// "&Lavorazione" > "&Stampa": the accounting view's totals with the lot header, registration 0.
void PrintLotInProgress(NotePrintContext& context, LotInProgress& lot);

}  // namespace ortavel
