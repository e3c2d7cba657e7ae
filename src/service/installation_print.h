// "Stampa" of the installation view: one page of the settings as the view shows them, in a
// fixed-pitch font.
#pragma once

#include "config/machine_config.h"
#include "platform/local_time.h"
#include "reports/report_page.h"

namespace ortavel {

class InstallationModel;

ReportDocument InstallationPage(const InstallationModel& view, const TextMeasure& measure,
                                const LocalDateTime& now);

}  // namespace ortavel
