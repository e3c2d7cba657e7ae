/*
 * Start-up and exit helpers that each stand alone and report trouble as text rather than by
 * throwing. The legacy import asks the operator twice: first whether to import, then, only after
 * an import that did not throw, whether to delete the file. "ov7.tmp" keeps the last work program
 * under one key, with "9999" meaning none. Writing turns any program above 98 into that value, and
 * reading leaves the lot untouched when it finds it.
 */
#include "workstation/start_up_files.h"

#include <exception>
#include <system_error>

#include "archive/legacy_config.h"
#include "base/numbers.h"
#include "config/profile_ini.h"
#include "platform/files.h"
#include "platform/jpeg_image.h"

namespace ortavel {

namespace {

constexpr std::string_view kLegacySettingsFile = "q83.cfg";
constexpr std::string_view kPreviousProgramFile = "ov7.tmp";
constexpr std::string_view kPreviousProgramSection = "precedente";
constexpr std::string_view kPreviousProgramKey = "prog lavorazione";
constexpr std::string_view kNoPreviousProgram = "9999";

}  // namespace

std::optional<std::string> LoadSettings(SettingsService& settings, PlatformSettings& platform)
{
    try {
        settings.Load(platform);
    } catch (const FileError& error) {
        // The serial port is dropped, so that the unit is not set up from defaults.
        settings.ForgetSerialPort();
        return error.what();
    }
    // The settings were read, but some keys were not; their names make up the message.
    if (!settings.Config().UnreadSettings.empty()) {
        return UnreadSettingsMessage(settings.Config().UnreadSettings);
    }
    return std::nullopt;
}

void RemoveInterruptedWritesEverywhere(const std::filesystem::path& folder,
                                       const PlatformSettings& platform)
{
    for (const std::filesystem::path& each : {folder, std::filesystem::path(platform.TraceFolder),
                                              std::filesystem::path(platform.FloppyFolder)}) {
        RemoveInterruptedWrites(each);
    }
}

void OfferLegacyImport(Ui& ui, SettingsService& settings, const std::filesystem::path& folder)
{
    const auto legacyFile = folder / kLegacySettingsFile;
    std::error_code error;
    // An error while checking counts as no file, so nothing is offered.
    if (!std::filesystem::exists(legacyFile, error)) {
        return;
    }
    if (!ui.Ask(MessageKind::Information, "Importazione configurazione versione precedente? ",
                DefaultAnswer::Yes)) {
        return;
    }
    try {
        // The import goes through Change with its own origin; a throw skips the delete question
        // below.
        settings.Change(SettingOrigin::LegacyImport, [&legacyFile](MachineConfig& config) {
            ImportLegacyConfigFile(config, legacyFile);
        });
    } catch (const std::exception& failure) {
        // "q83.cfg" is kept, so the import is offered again at the next start.
        ui.ShowMessage(MessageKind::Error, failure.what());
        return;
    }
    if (ui.Ask(MessageKind::Information, "Cancello configurazione precedente? ",
               DefaultAnswer::No)) {
        // A failed removal is ignored; the file stays and is offered again at the next start.
        std::filesystem::remove(legacyFile, error);
    }
}

std::optional<std::string> LoadCustomerLogo(const std::filesystem::path& folder,
                                            MainWindowModel& mainWindow)
{
    const auto jpeg = folder / "customer.jpg";
    const auto bitmap = folder / "customer.bmp";
    std::error_code error;
    // The JPEG is chosen even when it cannot be decoded: the bitmap is then not tried, and the
    // error is returned.
    if (std::filesystem::exists(jpeg, error)) {
        mainWindow.CustomerLogo.Jpeg = DecodeJpegFile(jpeg);
        if (!mainWindow.CustomerLogo.Jpeg) {
            return "Immagine customer.jpg non leggibile";
        }
    } else if (std::filesystem::exists(bitmap, error)) {
        // The bitmap is stored as a path, not decoded here.
        mainWindow.CustomerLogo.Bitmap = bitmap;
    }
    return std::nullopt;
}

void ReadPreviousWorkProgram(const std::filesystem::path& folder, LotRecord& lot)
{
    const ProfileIni marker(folder / kPreviousProgramFile);
    const std::string value =
        marker.ReadString(kPreviousProgramSection, kPreviousProgramKey, kNoPreviousProgram);
    if (value != kNoPreviousProgram) {
        // A value that is not a number, such as "abc", is remembered as program 0.
        lot.RememberPreviousWorkProgram(TryStrToInt(value).value_or(0));
    }
}

void WritePreviousWorkProgram(const std::filesystem::path& folder, int workProgram)
{
    ProfileIni marker(folder / kPreviousProgramFile);
    const std::string value =
        workProgram > 98 ? std::string(kNoPreviousProgram) : std::to_string(workProgram);
    marker.WriteString(kPreviousProgramSection, kPreviousProgramKey, value);
}

}  // namespace ortavel
