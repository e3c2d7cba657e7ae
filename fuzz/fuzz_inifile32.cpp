// Loads arbitrary bytes as a TIniFile32 file, reads, writes, deletes and erases, and checks that
// the file written back loads into the very same lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/inifile32.h"
#include "platform/files.h"

namespace {

// One folder per process, removed when the fuzzer exits.
class TemporaryFolder {
public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("ortavel_fuzz_inifile32_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& Folder()
{
    static const TemporaryFolder folder;
    return folder.Path();
}

// A section or key name taken from the input, so that the fuzzer can reach existing ones; it
// keeps to letters and digits, as a name with blanks at its edges could never be found again.
std::string NameFrom(std::string_view bytes, std::size_t offset)
{
    std::string name;
    for (std::size_t index = offset; index < bytes.size() && name.size() < 4; ++index) {
        const char c = bytes[index];
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            break;
        }
        name += c;
    }
    return name.empty() ? "s" : name;
}

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ortavel::TIniFile32;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "programmi.lm3";
    ortavel::ReplaceFileAtomically(file, bytes);

    TIniFile32 ini(file);
    const std::string section = NameFrom(bytes, 1);
    const std::string key = NameFrom(bytes, 5);
    std::vector<std::string> keys;
    ini.ReadSectionKeys(section, keys);
    ini.ReadValue(section, key, "d");
    ini.ReadIntegerValue(section, key, 0);

    ini.WriteValue(section, key, "v");
    Check(ini.ReadValue(section, key, "d") == "v");
    ini.WriteIntegerValue("n", key, -7);
    Check(ini.ReadIntegerValue("n", key, 0) == -7);
    ini.DeleteKey(section, key);
    ini.EraseSection("n");
    Check(TIniFile32(file).Lines() == ini.Lines());
    return 0;
}
