// The core's port to a printer. The printer chooses the page (a dialog, or a PDF file), lays the
// report out with its own text measures and draws it; "nothing printed" is a normal outcome,
// not an error.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "config/machine_config.h"
#include "reports/report_page.h"

namespace ortavel {

using ReportLayout = std::function<ReportDocument(const TextMeasure& measure)>;
using ReportProgressShown = std::function<void(std::string_view text)>;

// Who waits for a printout. The operator who chose a command answers what printing asks (the
// print dialog, a PDF file instead of a missing printer). Work the program starts by itself (an
// end of lot run by a bin's countdown) has nobody to answer, and a question left open would let
// the supervision loop run on beneath it in the middle of that work: its printout goes to the
// system's default printer, or without one straight into a new PDF file.
enum class PrintAttendance { Operator, Unattended };

// Where a printout went.
struct PrintOutcome {
    bool Printed = false;
    // The PDF file written; empty when the page went to a printer, or nowhere.
    std::filesystem::path PdfFile;

    explicit operator bool() const { return Printed; }
};

// The status bar's notice of a printout saved into a PDF file (Windows-1252, as every text
// the operator sees).
std::string PdfFileNotice(const std::filesystem::path& file);

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;

    // Prints one page in the given font, showing each progress text of the page as the drawing
    // reaches it. Nothing printed when the operator cancels the print dialog or, on a system
    // without printers, declines the PDF file offered instead (or nobody could be asked).
    // Throws std::runtime_error when the printer fails.
    virtual PrintOutcome Print(std::string_view jobTitle, const ReportFont& font,
                               const ReportLayout& layout, const ReportProgressShown& progress,
                               PrintAttendance attendance) = 0;
};

}  // namespace ortavel
