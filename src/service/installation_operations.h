// The installation view and the "&Aiuto" menu: "&Servizio" > "&Installazione" >
// "&Calibratrice" asks first, then shows the settings; "Salva" saves them, rebuilds what the
// control unit is sent and restarts the serial side, so that the loop configures the unit
// anew. "&Aiuto" opens the help pages, "&Informazioni" the about view.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "colour/colour_unit_access.h"
#include "config/settings_service.h"
#include "operator/menu_operations.h"
#include "platform/local_time.h"
#include "reports/report_printer.h"
#include "service/about.h"
#include "service/help_viewer.h"
#include "service/installation.h"

namespace ortavel {

struct PlatformSettings;
struct SupervisionState;

// The serial side, restarted when the installation moves its ports; the unit connection
// answers.
class DevicePorts {
public:
    // Stops the bin reader, closes the unit's link and opens one on the new port; false when
    // that port cannot serve the unit.
    virtual bool RestartControlUnitLink(int newPort) = 0;
    // A new bin reader on the auxiliary port, in place of any running one.
    virtual void RestartBinReader() = 0;

protected:
    ~DevicePorts() = default;
};

struct ServiceInstallationContext {
    Ui& ui;
    SettingsService& settings;
    const PlatformSettings& platform;
    SupervisionState& state;
    const std::unique_ptr<ReportPrinter>& printer;
    WallClock clock;
    std::filesystem::path workingFolder;
    std::filesystem::path programFolder;  // where the help pages are installed
    std::string version;
    DevicePorts& devices;
    HelpViewer& help;
    // The about view's FirmColor.
    ColourUnitIdentity& colourUnit;
};

class ServiceInstallation {
public:
    explicit ServiceInstallation(ServiceInstallationContext context);

    void RegisterMenus(MenuOperations& menus);

    void Impostazione1Click();
    void Aiuto1Click();
    void Informazioni1Click();

    InstallationModel& Installation() { return installation_; }
    AboutModel& About() { return about_; }

private:
    void Confirm(int previousPort);
    void Print();

    Ui& ui_;
    SettingsService& settings_;
    const MachineConfig& config_;
    const PlatformSettings& platform_;
    SupervisionState& state_;
    const std::unique_ptr<ReportPrinter>& printer_;
    WallClock clock_;
    std::filesystem::path workingFolder_;
    std::filesystem::path programFolder_;
    std::string version_;
    DevicePorts& devices_;
    HelpViewer& help_;
    ColourUnitIdentity& colourUnit_;
    InstallationModel installation_;
    AboutModel about_;
};

}  // namespace ortavel
