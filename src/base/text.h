// Text as the files, the serial line and the sockets carry it: 8-bit Windows-1252 held in
// std::string, so a field width is a byte count. Unicode appears only at the edges (the Qt
// views and the UTF-8 console), through the two conversions below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters that Windows-1252 cannot hold become "?", as the platform's own conversion does.
std::string Utf8ToCp1252(std::string_view utf8);

// The lines of a text file: CR LF, LF and CR each end a line; a last line without an end
// still counts.
std::vector<std::string> SplitLines(std::string_view bytes);

// The lines each followed by CR LF, as the program writes its text files.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Removes leading and trailing characters up to and including the blank (codes 0..32).
std::string Trim(std::string_view text);

// The count characters from the 1-based position, or those of them the text holds.
std::string_view CharactersAt(std::string_view text, std::size_t position, std::size_t count);

// Without the padding blanks (spaces only) before, or after, the text.
std::string TrimmedLeft(std::string_view text);
std::string TrimmedRight(std::string_view text);

// Letter case folded for ASCII and the accented letters of Windows-1252.
char ToUpperCp1252(char c);
std::string ToUpperCp1252(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

namespace literals {

// Source files are UTF-8; "è"_cp gives the Windows-1252 bytes the core works with.
inline std::string operator""_cp(const char* utf8, std::size_t length)
{
    return Utf8ToCp1252(std::string_view(utf8, length));
}

}  // namespace literals

}  // namespace ortavel
