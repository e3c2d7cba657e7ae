/*
 * Runs the two printouts the menus start. One chooses and loads a program and then prints it
 * through the report printer; the other hands a delivery note's input straight to the printer.
 */
#include "reports/report_menus.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/program_store.h"
#include "config/machine_config.h"
#include "operator/ui_port.h"
#include "programs/new_program_model.h"
#include "programs/program_menus.h"
#include "reports/program_report.h"

namespace ortavel {

namespace {

constexpr std::string_view kProgramListCaption = " Stampa Programma ";

}  // namespace

void PrintProgramReport(ProgramReportContext& context)
{
    // No number means nothing was chosen, and nothing is printed.
    const std::optional<int> number = ChooseProgram(context.ui, context.store, kProgramListCaption);
    // When the editor could load nothing it still shows whatever it held before: not this
    // program, so there is nothing to print.
    if (!number || !context.editor.LoadProgramIntoEditor(*number)) {
        return;
    }
    ProgramReportInput input;
    input.Company = context.company;
    input.Now = context.now();
    input.ProgramNumber = *number;
    input.PrintFont = context.config.PrintFont;
    FillFromEditor(input, context.editor, context.config.ColourEnabled);
    // No progress handler is passed, and the drawer skips progress texts when the handler is
    // empty. The outcome is not used.
    context.printer.Print(
        kProgramReportJobTitle, input.PrintFont,
        [&input](const TextMeasure& measure) { return ProgramReportLayout(input, measure); }, {},
        PrintAttendance::Operator);
}

// The layout captures input by reference, so input must stay alive until Print returns.
PrintOutcome PrintDeliveryNote(ReportPrinter& printer, const NoteReportInput& input,
                               const ReportProgressShown& progress, PrintAttendance attendance)
{
    return printer.Print(
        kNoteReportJobTitle, input.PrintFont,
        [&input](const TextMeasure& measure) { return NoteReportLayout(input, measure); }, progress,
        attendance);
}

}  // namespace ortavel
