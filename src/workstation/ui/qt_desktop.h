// The desktop as the Qt programs offer it. The windowed program prints through the print dialog
// over its main window and shows help pages in its own help window; the headless one writes its
// printouts to PDF files and has no viewer, so a help page is named instead.
#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "workstation/desktop_services.h"
#include "workstation/ui/help_window.h"

namespace ortavel {

class Ui;

class QtDesktop : public DesktopServices {
public:
    // The headless program's: PDF files, no viewer.
    explicit QtDesktop(std::filesystem::path workingFolder);
    // The windowed program's: the operator's Ui asks, over the main window once there is one.
    QtDesktop(std::filesystem::path workingFolder, Ui& operatorUi,
              std::function<QWidget*()> mainWindow);

    std::unique_ptr<ReportPrinter> MakePrinter(const PlatformSettings& settings) override;
    bool OpenHelp(const std::filesystem::path& page) override;

private:
    std::filesystem::path workingFolder_;
    Ui* operatorUi_ = nullptr;
    std::function<QWidget*()> mainWindow_;
    // One window for the guide, over the main window, which deletes it.
    QPointer<HelpWindow> help_;
};

}  // namespace ortavel
