// Loads arbitrary bytes as an "ov7.ini" file, reads and writes, and checks that every write
// reads back and that the file written loads into the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/profile_ini.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;
using ortavel::fuzz::Folder;
using ortavel::fuzz::NameFrom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ortavel::ProfileIni;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "ov7.ini";
    ortavel::ReplaceFileAtomically(file, bytes);

    ortavel::fuzz::UnlessRefused(file, bytes, [&] {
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
    });
    return 0;
}
