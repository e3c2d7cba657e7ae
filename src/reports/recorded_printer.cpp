/*
 * Wraps another printer and passes each print through unchanged. When the outcome names a PDF
 * file, it also records an info event with the job title and the PDF notice.
 */
#include "reports/recorded_printer.h"

#include <string>
#include <utility>

namespace ortavel {

RecordedPrinter::RecordedPrinter(std::unique_ptr<ReportPrinter> printer, EventSink& events)
    : printer_(std::move(printer)), events_(events)
{
}

PrintOutcome RecordedPrinter::Print(std::string_view jobTitle, const ReportFont& font,
                                    const ReportLayout& layout,
                                    const ReportProgressShown& progress,
                                    PrintAttendance attendance)
{
    PrintOutcome outcome = printer_->Print(jobTitle, font, layout, progress, attendance);
    // An empty path means the page went to a printer or nowhere. An exception from the wrapped
    // printer passes on with nothing recorded.
    if (!outcome.PdfFile.empty()) {
        events_.Record(EventKind::Print, EventSeverity::Info,
                       std::string(jobTitle) + ": " + PdfFileNotice(outcome.PdfFile));
    }
    return outcome;
}

}  // namespace ortavel
