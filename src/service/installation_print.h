// "Stampa" of the installation view: one page of the settings as the view shows them, in a
// fixed-pitch font.
#pragma once

#include <string_view>

#include "config/machine_config.h"
#include "platform/local_time.h"
#include "reports/report_page.h"

namespace ortavel {

class InstallationModel;

constexpr std::string_view kInstallationJobTitle = "Stampa Installazione da OV7";

// The font of the page: fixed pitch, in the printer's default size; the page draws its texts
// 1.4 times as large.
ReportFont InstallationPrintFont();

ReportDocument InstallationPage(const InstallationModel& view, const TextMeasure& measure,
                                const LocalDateTime& now);

}  // namespace ortavel
