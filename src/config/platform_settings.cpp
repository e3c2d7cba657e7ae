/*
 * Reads the platform's settings from a ProfileIni over the defaults the struct itself holds. The
 * constructor names each serial device, and LoadPlatformSettings then lets each key of
 * "[piattaforma]" replace its field only when the helpers accept its text. A missing, non-numeric
 * or out-of-range value keeps the field's default. ComPath maps the 1-based COM numbers onto the
 * array filled here.
 */
#include "config/platform_settings.h"

#include "base/numbers.h"
#include "config/profile_ini.h"

namespace ortavel {
namespace {

constexpr std::string_view kSection = "piattaforma";

// Ports run from lowest to 65535, with lowest 1 unless given: "0" keeps the default for the
// wake-up and colour ports but is taken for the remote port.
int ReadPort(const ProfileIni& ini, std::string_view key, int defaultValue, int lowest = 1)
{
    const auto value = TryStrToInt(ini.ReadString(kSection, key, ""));
    return value && *value >= lowest && *value <= 65535 ? *value : defaultValue;
}

// Whole seconds up to a day; anything else keeps the default.
int ReadSeconds(const ProfileIni& ini, std::string_view key, int defaultValue)
{
    constexpr int kDay = 24 * 60 * 60;
    const auto value = TryStrToInt(ini.ReadString(kSection, key, ""));
    return value && *value >= 0 && *value <= kDay ? *value : defaultValue;
}

// 0 or 1; anything else keeps the default.
bool ReadSwitch(const ProfileIni& ini, std::string_view key, bool defaultValue)
{
    const auto value = TryStrToInt(ini.ReadString(kSection, key, ""));
    // For example "1" reads on, "0" off, and "2" or "yes" keep the default.
    return value && (*value == 0 || *value == 1) ? *value == 1 : defaultValue;
}

// An empty value counts as missing: an empty device path or folder is never meant.
std::string ReadText(const ProfileIni& ini, std::string_view key, const std::string& defaultValue)
{
    std::string value = ini.ReadString(kSection, key, "");
    return value.empty() ? defaultValue : value;
}

}  // namespace

PlatformSettings::PlatformSettings()
{
    for (std::size_t index = 0; index < ComPaths.size(); ++index) {
        // Index 0 is "/dev/ttyS0", so COM1 defaults to /dev/ttyS0 and COM32 to /dev/ttyS31.
        ComPaths[index] = "/dev/ttyS" + std::to_string(index);
    }
}

std::string PlatformSettings::ComPath(int portNumber) const
{
    if (portNumber < 1 || portNumber > static_cast<int>(ComPaths.size())) {
        return {};
    }
    // COM n sits at index n - 1, the same numbering the "com1".."com32" keys use.
    return ComPaths[static_cast<std::size_t>(portNumber - 1)];
}

PlatformSettings LoadPlatformSettings(const ProfileIni& ini)
{
    PlatformSettings settings;
    for (std::size_t index = 0; index < settings.ComPaths.size(); ++index) {
        const std::string key = "com" + std::to_string(index + 1);
        settings.ComPaths[index] = ReadText(ini, key, settings.ComPaths[index]);
    }
    // 0 keeps the remote server closed.
    settings.RemotePort = ReadPort(ini, "porta_remoto", settings.RemotePort, 0);
    // Read as is: the default is empty, so a present empty value and a missing key both mean every
    // interface.
    settings.RemoteBindAddress = ini.ReadString(kSection, "indirizzo_remoto", "");
    settings.WakeUpAddress = ReadText(ini, "indirizzo_risveglio", settings.WakeUpAddress);
    settings.WakeUpPort = ReadPort(ini, "porta_risveglio", settings.WakeUpPort);
    settings.ColourPort = ReadPort(ini, "porta_colore", settings.ColourPort);
    settings.ColourTelnetPort = ReadPort(ini, "porta_telnet_colore", settings.ColourTelnetPort);
    settings.FloppyFolder = ReadText(ini, "cartella_floppy", settings.FloppyFolder);
    settings.TraceFolder = ReadText(ini, "cartella_traccia", settings.TraceFolder);
    settings.PdfOutput = ini.ReadString(kSection, "stampa_pdf", "");
    settings.TotalsRefreshSeconds =
        ReadSeconds(ini, "aggiorna_totali", settings.TotalsRefreshSeconds);
    settings.RemoteAssistanceOnConsent =
        ReadSwitch(ini, "assistenza_su_consenso", settings.RemoteAssistanceOnConsent);
    settings.Database.Server = ini.ReadString("database", "server", "");
    settings.Database.Line = ini.ReadString("database", "linea", "");
    return settings;
}

}  // namespace ortavel
