/*
 * Builds the values of a delivery-note page from what the note editor currently shows and hands
 * them to PrintDeliveryNote. Each print path first puts a note into the editor: the archived path
 * loads the chosen note and recomputes its view with the list's Partita and Scarto choices, and
 * the lot path writes the accounting view, the time and the lot header and turns both recomputes
 * off. Both then call PrintEditorNote, which only reads the editor, so the editor must already
 * hold the note. The calibre names and limits come from a separate NewProgramModel loaded with the
 * program number the editor shows.
 */
#include "notes/note_printing.h"

#include <memory>
#include <vector>

#include "archive/note_archive.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "notes/lot_in_editor.h"
#include "notes/lot_totals.h"
#include "notes/note_editor.h"
#include "notes/note_field_rules.h"
#include "notes/note_menus.h"
#include "programs/new_program_model.h"
#include "reports/report_menus.h"
#include "supervision/supervision_state.h"

namespace ortavel {

namespace {

// The program editor's view of the note's program, kept apart from the program the production
// display shows.
void FillProgramPart(NoteReportInput& input, const NotePrintContext& context)
{
    // TryStrToInt gives no value when the NProgramma text does not read as an integer.
    const auto number = TryStrToInt(context.editor.Text("NProgramma"));
    GradingProgram program;
    const auto view = std::make_unique<NewProgramModel>(context.store, program, context.config);
    // Both a non-number and a failed load leave the description and every grade's name and limits
    // as NoteReportInput starts them.
    if (!number || !view->LoadProgramIntoEditor(*number)) {
        return;
    }
    input.ProgramDescription = view->Text(kProgramNameComponent);
    for (std::size_t index = 0; index < input.Grades.size(); ++index) {
        // Component rows count from 1 in column 0, so Grades[0] reads row 1.
        const int row = static_cast<int>(index) + 1;
        input.Grades[index].Name = view->Text(CalibreNameComponent(0, row));
        input.Grades[index].Lower = view->Text(LowerWeightComponent(0, row));
        input.Grades[index].Upper = view->Text(UpperWeightComponent(0, row));
    }
}

}  // namespace

// Every field is copied as the editor's text, with no parsing. FillProgramPart fills each grade's
// name and limits and the loop below fills its total and percentage, so neither overwrites the
// other. The cost texts are set only when costs are given and otherwise stay empty.
NoteReportInput NoteReportFromEditor(const NotePrintContext& context, int registration,
                                     const std::optional<ReportCostLines>& costs)
{
    const NoteEditorModel& editor = context.editor;
    NoteReportInput input;
    input.RegistrationNumber = registration;
    input.Company = context.company;
    input.NoteDateTime = ShownNoteMoment(editor.Text("DataBolla"), editor.Text("TimeBolla"));
    input.NoteNumber = editor.Text("Numero");
    input.ProducerCode = editor.Text("CodProd");
    input.ProducerName = editor.Text("NomeProd");
    input.Remark = editor.Text("Note");
    input.ProgramNumber = editor.Text("NProgramma");
    FillProgramPart(input, context);
    for (std::size_t index = 0; index < input.Grades.size(); ++index) {
        // Calibre numbers are 1-based: Grades[0] takes calibre 1's total and percentage.
        const int calibre = static_cast<int>(index) + 1;
        input.Grades[index].Total = editor.Text(CalibreTotalComponent(calibre));
        input.Grades[index].Percentage = editor.Text(CalibrePercentageComponent(calibre));
    }
    input.Lavorato = editor.Text("Lavorato");
    input.LavoratoP = editor.Text("LavoratoP");
    input.Pesato = editor.Text("Pesato");
    input.PesatoP = editor.Text("PesatoP");
    input.NonPesato = editor.Text("NonPesato");
    input.NonPesatoP = editor.Text("NonPesatoP");
    input.Totale = editor.Text("Totale");
    if (costs) {
        input.ProductionText = costs->Production;
        input.CostPerKgText = costs->Caption;
        input.LireText = costs->Lire;
        input.EuroText = costs->Euro;
    }
    // The config holds these as integers; any nonzero value turns the option on.
    input.PrintGrams = context.config.PrintGrams != 0;
    input.TotalsInGrams = context.config.TotalsInGrams != 0;
    input.PrintFont = context.config.PrintFont;
    return input;
}

PrintOutcome PrintEditorNote(NotePrintContext& context, int registration,
                             const std::optional<ReportCostLines>& costs,
                             PrintAttendance attendance)
{
    Ui& ui = context.ui;
    // The lambda holds ui by reference and is only used during this call. Each text it is given is
    // shown right-aligned in status panel 2.
    return PrintDeliveryNote(
        context.printer, NoteReportFromEditor(context, registration, costs),
        [&ui](std::string_view text) { ui.SetPanel(2, text, PanelAlignment::Right); }, attendance);
}

void PrintArchivedNote(NotePrintContext& context)
{
    ListSelection shown;
    // When a note is chosen, shown carries the list's Partita and Scarto choices for it.
    const std::optional<int> note =
        ChooseNote(context.ui, context.archive, NoteListUse::Print, &shown);
    // A cancelled choice or a note that fails to load prints nothing.
    if (!note || !context.editor.LoadNoteIntoEditor(*note).Loaded) {
        return;
    }
    // Both choices must be set before RecalculateNoteView, because the page is read from the texts
    // that the recompute writes.
    context.editor.SetRecalcPartita(shown.Partita);
    context.editor.SetRecalcScarto(shown.Scarto);
    context.editor.RecalculateNoteView();
    // The note's own number is the registration. No cost lines are given, and the print outcome is
    // not used.
    PrintEditorNote(context, *note, std::nullopt);
}

void PrintLotInProgress(NotePrintContext& context, LotInProgress& lot)
{
    NoteEditorModel& editor = context.editor;
    // The program number is shown right-aligned in two characters, so 7 becomes " 7".
    const int program = lot.state.Unit.AccountingProgram();
    editor.Show("NProgramma", RightAlignedNumber(program, 2));
    // Both recomputes are switched off, whatever an earlier archived print left set.
    editor.SetRecalcPartita(false);
    editor.SetRecalcScarto(false);
    // The totals are refreshed before the accounting view is shown and before ProductionText is
    // read, so both use current figures.
    lot.totals.RefreshTotals();
    ShowAccountingView(lot.accountingView, ShownDecimals::AsShown, editor);
    editor.ShowDateTime(lot.now());
    ShowLotHeader(lot.header, editor);
    // This is nullopt when no positive cost per kilogram was measured.
    std::optional<ReportCostLines> costs =
        PrepareReportCostLines(lot.measure, lot.totals.ProductionText());
    if (!costs) {
        // Without a cost per kilogram the page still shows the hourly production.
        costs.emplace();
        costs->Production = lot.totals.ProductionText();
    }
    // A lot in progress has no archive number, so its registration is 0.
    PrintEditorNote(context, 0, costs);
}

}  // namespace ortavel
