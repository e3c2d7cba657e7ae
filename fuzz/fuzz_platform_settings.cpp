// Any values in the "[piattaforma]" section of "ov7.ini": ports and addresses that are no
// numbers, out of range or empty must neither crash the load nor leave a setting unusable.
// Each input line gives one entry: its first byte picks the key, the rest is the value, so
// that the fuzzer spends its time on the values (the file's syntax has a target of its own).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/platform_settings.h"
#include "config/profile_ini.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;

namespace {

constexpr std::array<std::string_view, 15> kKeys = {
    "com1",
    "com2",
    "com32",
    "porta_remoto",
    "indirizzo_remoto",
    "indirizzo_risveglio",
    "porta_colore",
    "porta_telnet_colore",
    "cartella_floppy",
    "cartella_traccia",
    "stampa_pdf",
    "com33",
    "porta_risveglio",
    "aggiorna_totali",
    "assistenza_su_consenso",
};

std::string SectionFrom(std::string_view bytes)
{
    std::string section = "[piattaforma]\r\n";
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (!line.empty()) {
            section += kKeys[static_cast<std::uint8_t>(line[0]) % kKeys.size()];
            section += '=';
            section += line.substr(1);
            section += "\r\n";
        }
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return section;
}

bool PortInRange(int port)
{
    return port >= 1 && port <= 65535;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = ortavel::fuzz::Folder() / "ov7.ini";
    const std::string section = SectionFrom(bytes);
    ortavel::ReplaceFileAtomically(file, section);

    ortavel::PlatformSettings settings;
    bool refused = true;
    ortavel::fuzz::UnlessRefused(file, section, [&] {
        settings = ortavel::LoadPlatformSettings(ortavel::ProfileIni(file));
        refused = false;
    });
    if (refused) {
        return 0;
    }
    // 0 keeps the remote server closed.
    Check(settings.RemotePort == 0 || PortInRange(settings.RemotePort));
    Check(PortInRange(settings.ColourPort));
    Check(PortInRange(settings.ColourTelnetPort));
    Check(PortInRange(settings.WakeUpPort));
    // The interval of the totals stays within a day whatever the file holds.
    Check(settings.TotalsRefreshSeconds >= 0 && settings.TotalsRefreshSeconds <= 24 * 60 * 60);
    Check(!settings.WakeUpAddress.empty());
    Check(!settings.FloppyFolder.empty() && !settings.TraceFolder.empty());
    Check(settings.ComPath(0).empty() && settings.ComPath(33).empty());
    for (int port = 1; port <= 32; ++port) {
        Check(!settings.ComPath(port).empty());
    }
    return 0;
}
