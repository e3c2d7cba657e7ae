// Loads arbitrary bytes as an "ov7.ini" file, reads and writes, and checks that every write
// reads back and that the file written loads into the same settings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "config/profile_ini.h"
#include "platform/files.h"

namespace {

// One folder per process, removed when the fuzzer exits.
class TemporaryFolder {
public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("ortavel_fuzz_profile_ini_" + std::to_string(::getpid())))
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
// keeps to letters and digits, which need no trimming and start no comment.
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
    using ortavel::ProfileIni;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "ov7.ini";
    ortavel::ReplaceFileAtomically(file, bytes);

    ProfileIni ini(file);
    const std::string section = NameFrom(bytes, 1);
    const std::string key = NameFrom(bytes, 5);
    ini.ReadString(section, key, "d");
    ini.Find("piattaforma", "com1");

    ini.WriteString(section, key, " v ");
    Check(ini.Find(section, key) == "v");
    ini.WriteString("nuova", key, "");
    Check(ini.Find("nuova", key) == "");
    const ProfileIni reloaded(file);
    Check(reloaded.Find(section, key) == "v");
    Check(reloaded.Find("nuova", key) == "");
    return 0;
}
