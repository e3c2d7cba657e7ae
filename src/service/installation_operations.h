// The installation view and the "&Aiuto" menu: "&Servizio" > "&Installazione" >
// "&Calibratrice" asks first, then shows the settings; "Salva" saves them, rebuilds what the
// control unit is sent and restarts the serial side, so that the loop configures the unit
// anew. "&Aiuto" opens the help pages, "&Informazioni" the about view.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "config/settings_service.h"
#include "operator/menu_operations.h"
#include "platform/local_time.h"
#include "reports/report_printer.h"
#include "service/about.h"
#include "service/installation.h"

namespace ortavel {

struct PlatformSettings;
struct SupervisionState;

// What the serial side, the help and the about view need of the program around.
class InstallationPorts {
public:
    // Stops the bin reader, closes the unit's link and opens one on the new port; false when
    // that port cannot serve the unit.
    virtual bool RestartControlUnitLink(int newPort) = 0;
    // A new bin reader on the auxiliary port, in place of any running one.
    virtual void RestartBinReader() = 0;
    // Shows a help page in the system's viewer; false when there is no viewer to show it in.
    virtual bool OpenHelp(const std::filesystem::path& page) = 0;
    // The colour unit's identification for the about view.
    virtual std::string ColourUnitInformation() = 0;

protected:
    ~InstallationPorts() = default;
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
    InstallationPorts& ports;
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
    InstallationPorts& ports_;
    InstallationModel installation_;
    AboutModel about_;
};

}  // namespace ortavel
