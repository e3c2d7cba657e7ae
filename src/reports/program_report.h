// The program report: one grading program on one page, with a row per grade giving its name,
// its weight range and ten exits, drawn from the program editor's fields.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "archive/company_files.h"
#include "archive/grading_program.h"
#include "config/machine_config.h"
#include "platform/local_time.h"
#include "reports/report_page.h"

namespace ortavel {

class NewProgramModel;

constexpr int kReportExitCount = 10;

struct ProgramReportGrade {
    std::string Name;
    std::string Lower;
    std::string Upper;
    // The base class's exits a..d, class 1's a..d, class 2's a and b.
    std::array<std::string, kReportExitCount> Exits;
};

struct ProgramReportInput {
    CompanyHeader Company;
    LocalDateTime Now;
    int ProgramNumber = 0;
    std::string Description;
    std::array<ProgramReportGrade, kCalibreCount> Grades;
    ReportFont PrintFont;
};

// The job title of the program report.
inline constexpr std::string_view kProgramReportJobTitle = "Stampa Prog. da LM3";

// The program part of the input as the editor shows it: the base class's names and limits and
// the ten exits wherever the editor's pages hold them (all on the base page without the colour
// system, each class on its own page with it).
void FillFromEditor(ProgramReportInput& input, const NewProgramModel& editor, bool colourPages);

ReportDocument ProgramReportLayout(const ProgramReportInput& input, const TextMeasure& measure);

}  // namespace ortavel
