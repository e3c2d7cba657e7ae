/*
 * Converts between the Windows-1252 bytes the program holds and UTF-8, and supplies line, trimming
 * and case helpers over those bytes. Decoding maps each byte through CodePointOf and AppendUtf8.
 * Encoding walks the UTF-8 with NextCodePoint and maps each code point back through ByteOf,
 * reading the same kHighControls table in reverse, so any byte string survives a round trip
 * through Cp1252ToUtf8 and Utf8ToCp1252 unchanged. Nothing is kept between calls.
 */
#include "base/text.h"

#include <array>
#include <cstdint>

namespace ortavel {
namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves
// undefined, which are carried through as the C1 control of the same value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t mapped = kHighControls[byte - 0x80];
        return mapped != 0 ? mapped : byte;
    }
    return byte;
}

// Code points from CodePointOf stay below 0x10000, so one to three bytes always suffice.
void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

char ByteOf(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (std::size_t index = 0; index < kHighControls.size(); ++index) {
        const char32_t mapped = kHighControls[index];
        // An unassigned slot matches only its own C1 value, so U+0081 goes back to byte 0x81; a
        // code point with no byte falls through to "?".
        if (mapped == codePoint || (mapped == 0 && codePoint == 0x80 + index)) {
            return static_cast<char>(0x80 + index);
        }
    }
    return '?';
}

// Decodes one UTF-8 sequence at position; a malformed one yields U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(utf8[position]);
    int length = 1;
    char32_t codePoint = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0x80) {
        ++position;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text gives U+FFFD and consumes only its lead, so the
    // bytes after it are decoded on their own.
    if (position + static_cast<std::size_t>(length) > utf8.size()) {
        ++position;
        return length == 1 ? codePoint : 0xFFFD;
    }
    for (int index = 1; index < length; ++index) {
        const auto next =
            static_cast<unsigned char>(utf8[position + static_cast<std::size_t>(index)]);
        // A byte without the 10 top bits breaks the sequence: only the lead is consumed, so that
        // byte starts the next decode.
        if ((next & 0xC0) != 0x80) {
            ++position;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    position += static_cast<std::size_t>(length);
    return codePoint;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (const char byte : cp1252) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        out += ByteOf(NextCodePoint(utf8, position));
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A CR directly followed by LF is one line end, so "a\r\nb" gives two lines while "a\r\rb"
    // gives three with an empty middle one; a final line end adds no empty line.
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        const char c = bytes[position];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.emplace_back(bytes.substr(start, position - start));
        if (c == '\r' && position + 1 < bytes.size() && bytes[position + 1] == '\n') {
            ++position;
        }
        start = position + 1;
    }
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines)
{
    std::string bytes;
    // Every line, the last too, gets its CR LF, so an empty vector gives an empty text.
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

std::string TrimmedLeft(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimmedRight(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string_view CharactersAt(std::string_view text, std::size_t position, std::size_t count)
{
    // Positions are 1-based: 0 or a position past the end gives an empty view, and
    // CharactersAt("abcde", 4, 5) gives the two characters "de".
    if (position == 0 || position > text.size()) {
        return {};
    }
    return text.substr(position - 1, count);
}

std::string Trim(std::string_view text)
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

char ToUpperCp1252(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Small letters sit 32 above their capitals in ASCII and in 0xE0..0xFE; the four small letters
    // whose capitals lie elsewhere are mapped one by one in the switch.
    if (byte >= 'a' && byte <= 'z') {
        return static_cast<char>(byte - 32);
    }
    // Accented small letters à..þ, except the division sign.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) {
        return static_cast<char>(byte - 32);
    }
    switch (byte) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return c;
    }
}

std::string ToUpperCp1252(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = ToUpperCp1252(c);
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Texts of different lengths differ at once; otherwise byte pairs are compared after folding,
    // so a text equals its ToUpperCp1252 form.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (ToUpperCp1252(a[index]) != ToUpperCp1252(b[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace ortavel
