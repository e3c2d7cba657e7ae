// Any bytes as "ov7.tmp", the marker of the work program in use before the last shut-down: its
// key has a blank inside ("prog lavorazione"), which the general profile target never builds.
// The value read may be no number at all; writing a new one must read back, also after a
// reload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "config/profile_ini.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kSection = "precedente";
    constexpr std::string_view kKey = "prog lavorazione";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = ortavel::fuzz::Folder() / "ov7.tmp";
    ortavel::ReplaceFileAtomically(file, bytes);

    ortavel::fuzz::UnlessRefused(file, bytes, [&] {
        ortavel::ProfileIni marker(file);
        const std::string value = marker.ReadString(kSection, kKey, "9999");
        const int previous = ortavel::TryStrToInt(value).value_or(0);

        const std::string written = std::to_string(previous % 100);
        marker.WriteString(kSection, kKey, written);
        Check(marker.ReadString(kSection, kKey, "9999") == written);
        Check(ortavel::ProfileIni(file).ReadString(kSection, kKey, "9999") == written);
    });
    return 0;
}
