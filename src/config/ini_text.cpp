#include "config/ini_text.h"

#include "base/text.h"
#include "platform/files.h"

namespace ortavel {
namespace {

using namespace literals;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// Windows-1252 text never holds a NUL byte, and every UTF-16 or UTF-32 text of Latin letters
// does; the UTF-16 marks catch the rest.
bool CanBeWindows1252(std::string_view bytes)
{
    return bytes.find('\0') == std::string_view::npos &&
           !bytes.starts_with(kUtf16LittleEndianMark) && !bytes.starts_with(kUtf16BigEndianMark);
}

}  // namespace

std::vector<std::string> ReadIniLines(const std::filesystem::path& path)
{
    const auto bytes = ReadFileIfExists(path);
    if (!bytes) {
        return {};
    }
    // Every mark at the start goes: one an editor added twice would otherwise stand at the
    // head of the first line and be taken for a mark only at the next read.
    std::string_view text = *bytes;
    while (text.starts_with(kUtf8Mark)) {
        text.remove_prefix(kUtf8Mark.size());
    }
    if (!CanBeWindows1252(text)) {
        throw FileError("Il file "_cp + path.string() +
                        " non è un testo leggibile (UTF-16 o caratteri nulli): non viene usato né "
                        "modificato finché non viene corretto"_cp);
    }
    return SplitLines(text);
}

}  // namespace ortavel
