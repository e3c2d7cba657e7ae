/*
 * Hands printing and help to Qt. The printer is made from the settings, the working folder, the
 * operator's Ui and the main-window getter. Help pages open in a single help window made on first
 * use.
 */
#include "workstation/ui/qt_desktop.h"

#include <utility>

#include "reports/ui/qt_report_printer.h"

namespace ortavel {

QtDesktop::QtDesktop(std::filesystem::path workingFolder)
    : workingFolder_(std::move(workingFolder))
{
}

QtDesktop::QtDesktop(std::filesystem::path workingFolder, Ui& operatorUi,
                     std::function<QWidget*()> mainWindow)
    : workingFolder_(std::move(workingFolder)),
      operatorUi_(&operatorUi),
      mainWindow_(std::move(mainWindow))
{
}

std::unique_ptr<ReportPrinter> QtDesktop::MakePrinter(const PlatformSettings& settings)
{
    return MakeReportPrinter(settings, workingFolder_, operatorUi_, mainWindow_);
}

bool QtDesktop::OpenHelp(const std::filesystem::path& page)
{
    // The headless desktop has no Ui and so no viewer; false tells the caller that no page was
    // shown.
    if (operatorUi_ == nullptr) {
        return false;
    }
    // help_ is a QPointer, so it becomes null once the window has closed and deleted itself, and
    // the next page makes a new one.
    if (help_ == nullptr) {
        help_ = new HelpWindow(mainWindow_ ? mainWindow_() : nullptr);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->ShowPage(page);
    return true;
}

}  // namespace ortavel
