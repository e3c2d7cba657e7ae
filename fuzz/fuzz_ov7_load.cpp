// Any bytes as "ov7.ini" and as a "q83.cfg" record: the load may refuse a value with its
// conversion or range error, but nothing may crash, and the strings built from whatever was
// loaded or imported must stay well defined.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "archive/legacy_config.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/profile_ini.h"

namespace {

// A private folder for the "ov7.ini" of each run, removed when the fuzzer exits.
class WorkFolder {
public:
    WorkFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ortavel-fuzz-ov7-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~WorkFolder() { std::filesystem::remove_all(path_); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BuildDerivedStrings(ortavel::MachineConfig& config)
{
    ortavel::BuildMagnetStrings(config);
    ortavel::BuildControlUnitConfig(config);
    for (const std::string& magnetString : config.MagnetString) {
        if (magnetString.size() != 50) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static const WorkFolder folder;
    const std::filesystem::path path = folder.Path() / "ov7.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    ortavel::MachineConfig config;
    try {
        ortavel::LoadMachineConfig(config, ortavel::ProfileIni(path));
    } catch (const ortavel::ConversionError&) {
    } catch (const ortavel::RangeError&) {
    }
    BuildDerivedStrings(config);

    ortavel::ImportLegacyConfig(config, input);
    BuildDerivedStrings(config);
    return 0;
}
