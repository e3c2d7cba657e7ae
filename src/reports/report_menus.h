// The menu commands that print: "&Programmi" > "&Stampa" (the program report) and the one
// delivery-note printout every note command ends in.
#pragma once

#include "archive/company_files.h"
#include "platform/local_time.h"
#include "reports/note_report.h"
#include "reports/report_printer.h"

namespace ortavel {

class NewProgramModel;
class ProgramStore;
class Ui;
struct MachineConfig;

// What the program report needs from the workstation, filled by it for each command.
struct ProgramReportContext {
    Ui& ui;
    ProgramStore& store;
    NewProgramModel& editor;
    const CompanyHeader& company;
    const MachineConfig& config;
    ReportPrinter& printer;
    WallClock now;
};

// The operator picks a program from the list; it is loaded into the editor (where it stays,
// printed or not) and printed from there.
void PrintProgramReport(ProgramReportContext& context);

// Prints the delivery-note report, handing its progress texts to progress (status panel 2).
PrintOutcome PrintDeliveryNote(ReportPrinter& printer, const NoteReportInput& input,
                               const ReportProgressShown& progress,
                               PrintAttendance attendance = PrintAttendance::Operator);

}  // namespace ortavel
