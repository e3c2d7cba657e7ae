// What the program running the workstation offers it of the desktop: the printer the reports go
// to, and a viewer for the help pages. The windowed program prints through the print dialog and
// shows pages in a help window of its own; the headless one prints to PDF files and has no
// viewer.
#pragma once

#include <filesystem>
#include <memory>

#include "config/platform_settings.h"
#include "reports/report_printer.h"
#include "service/help_viewer.h"

namespace ortavel {

class DesktopServices : public HelpViewer {
public:
    // Made once the platform settings are read.
    virtual std::unique_ptr<ReportPrinter> MakePrinter(const PlatformSettings& settings) = 0;
    // Shows a help page; false when there is no viewer, and the page is named to the operator.
    bool OpenHelp(const std::filesystem::path& page) override = 0;

protected:
    ~DesktopServices() = default;
};

// A program without a desktop: nothing is printed and help pages are named.
class NoDesktop : public DesktopServices {
public:
    std::unique_ptr<ReportPrinter> MakePrinter(const PlatformSettings&) override { return {}; }
    bool OpenHelp(const std::filesystem::path&) override { return false; }
};

}  // namespace ortavel
