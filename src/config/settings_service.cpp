#include "config/settings_service.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "base/text.h"
#include "config/ini_text.h"
#include "config/profile_ini.h"
#include "platform/files.h"

namespace ortavel {

namespace {

constexpr std::array<std::pair<SettingOrigin, std::string_view>, 8> kOriginTexts{{
    {SettingOrigin::Installation, "installazione"},
    {SettingOrigin::ProgramParameters, "parametri programma"},
    {SettingOrigin::Colour, "colore"},
    {SettingOrigin::MagnetRegulation, "regolazione magneti"},
    {SettingOrigin::Calibration, "calibrazione"},
    {SettingOrigin::Oscilloscope, "oscilloscopio"},
    {SettingOrigin::RemoteTechnician, "tecnico remoto"},
    {SettingOrigin::LegacyImport, "importazione q83.cfg"},
}};

// "[section] key" and its value, for every key of the file; none when it cannot be read.
std::map<std::string, std::string> Entries(const std::filesystem::path& file)
{
    std::map<std::string, std::string> entries;
    std::vector<std::string> lines;
    try {
        lines = ReadIniLines(file);
    } catch (const FileError&) {
        return entries;
    }
    std::string section;
    for (const std::string& line : lines) {
        const std::string trimmed = Trim(line);
        if (trimmed.starts_with('[') && trimmed.ends_with(']')) {
            section = trimmed;
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals != std::string::npos) {
            entries[section + " " + Trim(trimmed.substr(0, equals))] = trimmed.substr(equals + 1);
        }
    }
    return entries;
}

}  // namespace

std::string_view SettingOriginText(SettingOrigin origin)
{
    for (const auto& [each, text] : kOriginTexts) {
        if (each == origin) {
            return text;
        }
    }
    return {};
}

SettingsService::SettingsService(std::filesystem::path file, EventSink& events)
    : file_(std::move(file)), events_(events)
{
}

void SettingsService::Load(PlatformSettings& platform)
{
    const ProfileIni ini(file_);
    platform = LoadPlatformSettings(ini);
    LoadMachineConfig(config_, ini);
    Derive();
}

// Derived first: the unit and the views have the change even when the disk refuses it.
// The file read before and after the save tells which keys changed, whatever wrote them.
void SettingsService::Commit(SettingOrigin origin)
{
    Derive();
    const std::map<std::string, std::string> before = Entries(file_);
    ProfileIni ini(file_);
    SaveMachineConfig(config_, ini);
    // A key the save adds was not set by anybody: it takes its default, which is no change.
    for (const auto& [key, value] : Entries(file_)) {
        const auto old = before.find(key);
        if (old != before.end() && old->second != value) {
            // A calibration's new constants are the calibration's own event.
            const EventKind kind = origin == SettingOrigin::Calibration ? EventKind::Calibration
                                                                        : EventKind::Setting;
            events_.Record(kind, EventSeverity::Info,
                           "ov7.ini " + key + ": " + old->second + " -> " + value + " (" +
                               std::string(SettingOriginText(origin)) + ")");
        }
    }
}

void SettingsService::ForgetSerialPort()
{
    config_.SerialPort = 0;
    Derive();
}

void SettingsService::Derive()
{
    BuildMagnetStrings(config_);
    BuildControlUnitConfig(config_);
    for (SettingsListener* listener : listeners_) {
        listener->SettingsChanged(config_);
    }
}

}  // namespace ortavel
