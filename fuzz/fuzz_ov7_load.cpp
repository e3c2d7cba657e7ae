// Any bytes as "ov7.ini" and as a "q83.cfg" record: the load may refuse a value with its
// conversion or range error, but nothing may crash, and the strings built from whatever was
// loaded or imported must stay well defined.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "archive/legacy_config.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/profile_ini.h"
#include "fuzz_support.h"

namespace {

void BuildDerivedStrings(ortavel::MachineConfig& config)
{
    ortavel::BuildMagnetStrings(config);
    ortavel::BuildControlUnitConfig(config);
    for (const std::string& magnetString : config.MagnetString) {
        ortavel::fuzz::Check(magnetString.size() == 50);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path path = ortavel::fuzz::Folder() / "ov7.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    ortavel::MachineConfig config;
    ortavel::fuzz::UnlessRefused(path, input, [&] {
        try {
            ortavel::LoadMachineConfig(config, ortavel::ProfileIni(path));
        } catch (const ortavel::ConversionError&) {
        } catch (const ortavel::RangeError&) {
        }
    });
    BuildDerivedStrings(config);

    ortavel::ImportLegacyConfig(config, input);
    BuildDerivedStrings(config);
    return 0;
}
