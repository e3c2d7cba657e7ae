// The printed pages of the service views ("Stampa" of the installation and of the magnet
// regulation): one job title, a fixed-pitch font drawn 1.4 times its size so that the columns
// line up, texts from a margin of a tenth of the page, rules from there to four fifths of it,
// and the same dated title between two rules at the top.
#pragma once

#include <string>
#include <string_view>

#include "config/machine_config.h"
#include "platform/local_time.h"
#include "reports/report_page.h"

namespace ortavel {

constexpr std::string_view kServiceJobTitle = "Stampa Installazione da OV7";

// Fixed pitch, in the printer's default size.
ReportFont ServiceSheetFont();

class ServiceSheet {
public:
    // Starts the page with its rule, the title dated now and the rule under it.
    ServiceSheet(const TextMeasure& measure, const LocalDateTime& now);

    // A text at the margin; the page moves down by its height.
    void Line(const std::string& text);
    void Rule();
    // A rule and the small gap that follows one.
    void RuleAndGap();
    ReportDocument Finish() { return std::move(page_); }

private:
    const TextMeasure& measure_;
    int fontSize_;
    int margin_;
    int ruleEnd_;
    int y_ = 0;
    ReportDocument page_;
};

}  // namespace ortavel
