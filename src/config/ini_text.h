// What the INI files of the program may hold: 8-bit Windows-1252 text. A file saved by an
// editor with a UTF-8 byte-order mark is read as if the mark were not there (and is saved
// without it); a file that cannot be such text at all, a UTF-16 one or one with NUL bytes, is
// refused whole, so that nothing is read from it and no save writes over it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

// The lines of the INI file; none when it does not exist. Throws FileError, naming the file,
// when it cannot be read or cannot be Windows-1252 text.
std::vector<std::string> ReadIniLines(const std::filesystem::path& path);

}  // namespace ortavel
