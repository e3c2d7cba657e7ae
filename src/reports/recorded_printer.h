// The installation's printer with each printout that went into a PDF file recorded as an
// event, whichever part of the program printed it.
#pragma once

#include <memory>

#include "operator/event_sink.h"
#include "reports/report_printer.h"

namespace ortavel {

class RecordedPrinter final : public ReportPrinter {
public:
    RecordedPrinter(std::unique_ptr<ReportPrinter> printer, EventSink& events);

    PrintOutcome Print(std::string_view jobTitle, const ReportFont& font,
                       const ReportLayout& layout, const ReportProgressShown& progress,
                       PrintAttendance attendance) override;

private:
    std::unique_ptr<ReportPrinter> printer_;
    EventSink& events_;
};

}  // namespace ortavel
