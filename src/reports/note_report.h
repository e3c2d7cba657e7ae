// The delivery-note report: one lot on one page for the producer, drawn from what the
// delivery-note view and the program editor show, so the callers bring those up to date first.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "archive/company_files.h"
#include "config/machine_config.h"
#include "platform/local_time.h"
#include "reports/report_page.h"

namespace ortavel {

constexpr int kReportGradeCount = 12;

// What one grade row of the report prints.
struct NoteReportGrade {
    std::string Name;        // NomeCal<k>
    std::string Lower;       // PesoCalMin<k>
    std::string Upper;       // PesoCalMax<k>
    std::string Total;       // TotC<k>
    std::string Percentage;  // TotP<k>
};

// Every text as the views show it, in Windows-1252.
struct NoteReportInput {
    std::string Title = "LAVORAZIONE";
    int RegistrationNumber = 0;  // the archive record; 0 for the lot in progress
    CompanyHeader Company;
    LocalDateTime NoteDateTime;
    std::string NoteNumber;
    std::string ProducerCode;
    std::string ProducerName;
    std::string Remark;
    std::string ProgramNumber;
    std::string ProgramDescription;
    std::array<NoteReportGrade, kReportGradeCount> Grades;
    std::string Lavorato;
    std::string LavoratoP;
    std::string Pesato;  // bench reject
    std::string PesatoP;
    std::string NonPesato;  // selection reject
    std::string NonPesatoP;
    std::string Totale;
    // The cost lines; empty when the lot's cost is unknown.
    std::string ProductionText;
    std::string CostPerKgText;  // "Costo al Kg. " or empty
    std::string LireText;
    std::string EuroText;
    bool PrintGrams = false;
    bool TotalsInGrams = false;
    ReportFont PrintFont;
};

// The job title of the delivery-note report.
inline constexpr std::string_view kNoteReportJobTitle = "stampa da Lm3";

// The page, with the twenty progress texts ("Stampa Bolla   5 %" .. "Stampa Bolla 100 %")
// placed where the printer reaches them.
ReportDocument NoteReportLayout(const NoteReportInput& input, const TextMeasure& measure);

}  // namespace ortavel
