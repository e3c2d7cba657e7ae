/*
 * Runs the installation, help and about menu items. The installation item asks first, fills the
 * installation view from the live config and waits for the modal view. On acceptance, Confirm
 * writes the view back through the settings service, clears two status panels, restarts the
 * control unit link only when the serial port changed, then restarts the bin reader and asks the
 * unit to reconfigure. The view's print action is wired at construction to a one-page printout of
 * what the view shows.
 */
#include "service/installation_operations.h"

#include <optional>
#include <system_error>

#include "platform/files.h"
#include "service/installation_print.h"
#include "service/service_sheet.h"
#include "supervision/supervision_state.h"

namespace ortavel {

namespace {

// Asked before the view is filled; answering No leaves the config and the ports untouched.
constexpr std::string_view kConfirmation =
    "Attenzione! le modifiche apportate nel quadro che segue possono alterare il "
    "funzionamento della macchina. Si vuole proseguire?";
// Shown only when a changed port cannot be opened, just before the main window is closed.
constexpr std::string_view kPortUnavailable =
    "Com non disponibile nel computer, il programma terminera!";
constexpr std::string_view kHelpContents = "help/index.html";

// The guide beside the program, as the build leaves it, else the one an installed program
// finds in its share folder (the program in /usr/bin, the guide in /usr/share/ortavel).
// Nothing when neither exists.
std::optional<std::filesystem::path> FindHelpContents(const std::filesystem::path& programFolder)
{
    // Tried in this order, so a guide beside the program wins; lexically_normal turns
    // /usr/bin/../share/ortavel/help/index.html into /usr/share/ortavel/help/index.html.
    const std::filesystem::path candidates[] = {
        programFolder / kHelpContents,
        (programFolder / "../share/ortavel" / kHelpContents).lexically_normal()};
    for (const std::filesystem::path& contents : candidates) {
        // The error_code overload makes a path that cannot be checked count as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::exists(contents, error)) {
            return contents;
        }
    }
    return std::nullopt;
}

}  // namespace

// config_ binds to what settings_.Config() returns, which relies on settings_ being initialised
// first, as the member declaration order gives.
ServiceInstallation::ServiceInstallation(ServiceInstallationContext context)
    : ui_(context.ui),
      settings_(context.settings),
      config_(settings_.Config()),
      platform_(context.platform),
      state_(context.state),
      printer_(context.printer),
      clock_(std::move(context.clock)),
      workingFolder_(std::move(context.workingFolder)),
      programFolder_(std::move(context.programFolder)),
      version_(std::move(context.version)),
      devices_(context.devices),
      help_(context.help),
      colourUnit_(context.colourUnit)
{
    // The view's print button calls back here, and Print reads the view itself rather than the
    // saved config.
    installation_.SetPrint([this] { Print(); });
}

void ServiceInstallation::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::InstallazioneCalibratrice, [this] { Impostazione1Click(); });
    menus.Add(MenuItem::AiutoAiuto, [this] { Aiuto1Click(); });
    menus.Add(MenuItem::AiutoInformazioni, [this] { Informazioni1Click(); });
}

void ServiceInstallation::Impostazione1Click()
{
    if (!ui_.Ask(MessageKind::Information, kConfirmation, DefaultAnswer::Yes)) {
        return;
    }
    installation_.Fill(config_);
    installation_.ShowPortDevices(platform_);
    // Taken before the modal view runs, so Confirm can tell whether the accepted settings moved
    // the port.
    const int previousPort = config_.SerialPort;
    if (ui_.RunModalView(installation_)) {
        Confirm(previousPort);
    }
}

void ServiceInstallation::Confirm(int previousPort)
{
    try {
        settings_.Change(SettingOrigin::Installation,
                         [this](MachineConfig& config) { installation_.TakeBack(config); });
    } catch (const FileError& error) {
        // The unit still gets the new settings; the operator knows they were not kept.
        ui_.ShowMessage(MessageKind::Error, error.what());
    }
    // Both panels are emptied whether or not saving the settings succeeded.
    ui_.SetPanel(0, "", PanelAlignment::Left);
    ui_.SetPanel(1, "", PanelAlignment::Left);
    // Short-circuit: the link is restarted only for a different port, and an unchanged port goes
    // straight on to the bin reader.
    if (config_.SerialPort != previousPort &&
        !devices_.RestartControlUnitLink(config_.SerialPort)) {
        ui_.ShowMessage(MessageKind::Error, kPortUnavailable);
        // The program ends: no reader is started for it.
        ui_.CloseMainWindow();
        return;
    }
    // Reached on every path except a failed port change, so the unit is asked to reconfigure after
    // each accepted installation.
    devices_.RestartBinReader();
    state_.Unit.RequestReconfiguration();
}

void ServiceInstallation::Print()
{
    // printer_ refers to an owning pointer held elsewhere, so a printer set later is seen here;
    // without one the print button does nothing.
    if (printer_ == nullptr) {
        return;
    }
    // Read once before the print call, so the page carries the moment of the press.
    const LocalDateTime now = clock_();
    try {
        printer_->Print(
            kServiceJobTitle, ServiceSheetFont(),
            [this, &now](const TextMeasure& measure) {
                return InstallationPage(installation_, measure, now);
            },
            {}, PrintAttendance::Operator);
    } catch (const std::runtime_error& failure) {
        ui_.ShowMessage(MessageKind::Error, failure.what());
    }
}

void ServiceInstallation::Aiuto1Click()
{
    const std::optional<std::filesystem::path> contents = FindHelpContents(programFolder_);
    if (!contents) {
        // The message names only the path beside the program, though the share folder was tried as
        // well.
        ui_.ShowMessage(MessageKind::Error,
                        "Guida non trovata: " + (programFolder_ / kHelpContents).string());
        return;
    }
    // When the viewer cannot open the guide, its path is shown so the operator can open it by
    // hand.
    if (!help_.OpenHelp(*contents)) {
        ui_.ShowMessage(MessageKind::Information, "Guida: " + contents->string());
    }
}

void ServiceInstallation::Informazioni1Click()
{
    about_.Fill({.Version = version_,
                 .WorkingFolder = workingFolder_,
                 .Config = &config_,
                 .State = &state_});
    // Asked of the colour unit at each opening and set after Fill.
    about_.FirmColor = colourUnit_.ColourUnitInformation();
    ui_.RunModalView(about_);
}

}  // namespace ortavel
