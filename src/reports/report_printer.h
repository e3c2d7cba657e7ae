// The core's port to a printer. The printer chooses the page (a dialog, or a PDF file), lays the
// report out with its own text measures and draws it; "nothing printed" is a normal outcome,
// not an error.
#pragma once

#include <functional>
#include <string_view>

#include "config/machine_config.h"
#include "reports/report_page.h"

namespace ortavel {

using ReportLayout = std::function<ReportDocument(const TextMeasure& measure)>;
using ReportProgressShown = std::function<void(std::string_view text)>;

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;

    // Prints one page in the given font, showing each progress text of the page as the drawing
    // reaches it. False, with nothing printed, when the operator cancels the print dialog or,
    // on a system without printers, declines the PDF file offered instead (or nobody could be
    // asked). Throws std::runtime_error when the printer fails.
    virtual bool Print(std::string_view jobTitle, const ReportFont& font,
                       const ReportLayout& layout, const ReportProgressShown& progress) = 0;
};

}  // namespace ortavel
