// Loads arbitrary bytes as a TIniFile32 file, reads, writes, deletes and erases, and checks that
// the file written back loads into the very same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/inifile32.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;
using ortavel::fuzz::Folder;
using ortavel::fuzz::NameFrom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ortavel::TIniFile32;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "programmi.lm3";
    ortavel::ReplaceFileAtomically(file, bytes);

    ortavel::fuzz::UnlessRefused(file, bytes, [&] {
        TIniFile32 ini(file);
        const std::string section = NameFrom(bytes, 1);
        const std::string key = NameFrom(bytes, 5);
        std::vector<std::string> keys;
        // Reads on the fuzzed file; their results are unchecked, since any value may already sit
        // under this section and key.
        ini.ReadSectionKeys(section, keys);
        ini.ReadValue(section, key, "d");
        ini.ReadIntegerValue(section, key, 0);

        // Writing "v" must read back exactly, whatever the input held there before.
        ini.WriteValue(section, key, "v");
        Check(ini.ReadValue(section, key, "d") == "v");
        // A negative integer written under "n" must read back as -7.
        ini.WriteIntegerValue("n", key, -7);
        Check(ini.ReadIntegerValue("n", key, 0) == -7);
        // Removes the key and the whole "n" section, so the reload check also covers the file
        // after deletions.
        ini.DeleteKey(section, key);
        ini.EraseSection("n");
        // A fresh object loaded from the same path must match the edited lines, so each edit must
        // have reached the file.
        Check(TIniFile32(file).Lines() == ini.Lines());
    });
    return 0;
}
