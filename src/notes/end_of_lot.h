// The end of a lot ("&Fine Partita"): the accounting totals and the lot header become a
// delivery note of the archive, the traceability system gets the note, the report is printed,
// and the next lot starts from zeroed counters. The supervision loop runs it too when a bin has
// emptied, and the exit runs it, without printing or resetting, for a lot that continues a
// note. An end of lot never starts while another one runs its steps.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "archive/work_state.h"
#include "notes/production_measure.h"
#include "platform/local_time.h"
#include "reports/report_printer.h"

namespace ortavel {

class LotTotals;
class NoteArchive;
class NoteEditorModel;
class Ui;
struct AccountingFrameModel;
struct MachineConfig;
struct SupervisionState;

// Who ends a lot.
enum class LotEnd {
    ByOperator,   // "&Fine Partita": the printout asks what it needs
    ByCountdown,  // a bin's countdown ran out: nobody is asked anything
    AtExit,       // "&Fine": the continued note brought up to date, nothing printed or reset
};

// What the production views show of a lot that ends.
class LotEndDisplay {
public:
    // BollaNum of both production views.
    virtual void ShowNoteNumber(const std::string& text) = 0;
    // The accounting view's range heading.
    virtual void ShowAccountingHeading(const std::string& text) = 0;
    virtual void ShowProgramName(int program) = 0;
    virtual void ShowAccountingProgram() = 0;

protected:
    ~LotEndDisplay() = default;
};

// The parts of the program the end of a lot reaches beyond the note, its totals and the views.
class EndOfLotPorts {
public:
    // The bar code of the bin whose unload ended the lot, without its carriage return, taken off
    // the traceability list; none when no bin is waiting.
    virtual std::optional<std::string> TakeFinishedBinCode() = 0;
    // Writes the note just appended to the traceability folder ("traccia.txt").
    virtual void ExportLastNoteOfLot() = 0;
    // Prints the delivery-note report of the editor's note under a registration number, with
    // the cost lines when a cost per kilogram was measured. A printer that fails is named to
    // the operator and counts as nothing printed: the note is archived by then, and the lot
    // must still close.
    virtual PrintOutcome PrintNote(int registration, const std::optional<ReportCostLines>& costs,
                                   PrintAttendance attendance) = 0;
    // The lot header changed (a bin's code as its note, or emptied for the next lot): the
    // "Dati Bolla" fields follow it.
    virtual void LotHeaderChanged() = 0;
    // Rewrites the traceability list's memo after the reset.
    virtual void RewriteTraceabilityMemo() = 0;
    // The lot database keeps the lot as it closed, with the record it was archived under (0
    // when the lot was not archived) and the code of the bin that ended it (empty for none).
    virtual void RecordClosedLot(LotEnd end, int noteRecord, const std::string& binCode) = 0;

protected:
    ~EndOfLotPorts() = default;
};

class LotClosing {
public:
    LotClosing(SupervisionState& state, const MachineConfig& config, Ui& ui, LotTotals& totals,
               const ProductionMeasure& measure, NoteEditorModel& editor, NoteArchive& archive,
               LotHeader& lotHeader, const AccountingFrameModel& accountingView, WallClock clock,
               LotEndDisplay& display, EndOfLotPorts& ports);

    // Closes the lot and says in the status bar which note it archived (and the PDF file it
    // printed into). Does nothing while another end of lot runs.
    void EndOfLot(LotEnd end = LotEnd::ByOperator);

private:
    int NoteProgram() const;
    void FirstEndOfLotCaption();
    void CopyAccountingView(int program);
    int StoreNote();
    int RegistrationWithoutArchive();
    void TellWhatWasDone(int registration, const PrintOutcome& printout);

    SupervisionState& state_;
    const MachineConfig& config_;
    Ui& ui_;
    LotTotals& totals_;
    const ProductionMeasure& measure_;
    NoteEditorModel& editor_;
    NoteArchive& archive_;
    LotHeader& lotHeader_;
    const AccountingFrameModel& accountingView_;
    WallClock clock_;
    LotEndDisplay& display_;
    EndOfLotPorts& ports_;
    // The accounting view is renamed at the first end of lot after start-up only.
    bool accountingCaptionSet_ = false;
};

}  // namespace ortavel
