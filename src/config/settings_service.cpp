#include "config/settings_service.h"

#include "config/profile_ini.h"

namespace ortavel {

SettingsService::SettingsService(std::filesystem::path file) : file_(std::move(file)) {}

void SettingsService::Load(PlatformSettings& platform)
{
    const ProfileIni ini(file_);
    platform = LoadPlatformSettings(ini);
    LoadMachineConfig(config_, ini);
    Derive();
}

// Derived first: the unit and the views have the change even when the disk refuses it.
void SettingsService::Commit()
{
    Derive();
    ProfileIni ini(file_);
    SaveMachineConfig(config_, ini);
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
