#include "config/inifile32.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/files.h"

namespace ortavel {
namespace {

// Any "[...]" line ends a body, even one whose blanks keep the header lookup from finding it.
bool IsSectionLine(std::string_view line)
{
    const std::string trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

// The trimmed text before the first "="; empty for a line without "=".
std::string NameOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string() : Trim(line.substr(0, equals));
}

std::string ValueOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string() : Trim(line.substr(equals + 1));
}

// A section's header and the end of its body (the next section line, or the end of the list).
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

// The header is matched as a whole line, untrimmed: "[S]" only, letter case aside.
std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section)
{
    const std::string header = "[" + std::string(section) + "]";
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return EqualsIgnoreCase(line, header);
    });
    if (found == lines.end()) {
        return std::nullopt;
    }
    const auto end = std::find_if(found + 1, lines.end(), IsSectionLine);
    return SectionRange{static_cast<std::size_t>(found - lines.begin()),
                        static_cast<std::size_t>(end - lines.begin())};
}

// The first body line whose name is the key, letter case included.
std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionRange range,
                                   std::string_view key)
{
    for (std::size_t index = range.header + 1; index < range.end; ++index) {
        if (NameOf(lines[index]) == key) {
            return index;
        }
    }
    return std::nullopt;
}

std::ptrdiff_t Offset(std::size_t index)
{
    return static_cast<std::ptrdiff_t>(index);
}

void SetValue(std::vector<std::string>& lines, std::string_view section, std::string_view key,
              std::string_view value)
{
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto range = FindSection(lines, section);
    if (!range) {
        lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        if (!key.empty()) {
            lines.push_back(keyLine);
        }
        return;
    }
    if (key.empty()) {
        return;
    }
    if (const auto index = FindKey(lines, *range, key)) {
        lines[*index] = keyLine;
    } else {
        lines.insert(lines.begin() + Offset(range->end), keyLine);
    }
}

// An optional sign and decimal digits, nothing else: the shared conversion would also take
// "$" and "0x" hexadecimal, which only the explicit "0x" rule of ReadIntegerValue may read.
bool IsPlainDecimal(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHexadecimalForm(std::string_view text)
{
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

TIniFile32::TIniFile32(std::filesystem::path fileName) : fileName_(std::move(fileName))
{
    if (const auto bytes = ReadFileIfExists(fileName_)) {
        lines_ = SplitLines(*bytes);
    }
}

std::string TIniFile32::ReadValue(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const
{
    const auto range = FindSection(lines_, section);
    if (!range) {
        return std::string(defaultValue);
    }
    const auto index = FindKey(lines_, *range, key);
    std::string value = index ? ValueOf(lines_[*index]) : std::string();
    return value.empty() ? std::string(defaultValue) : value;
}

int TIniFile32::ReadIntegerValue(std::string_view section, std::string_view key,
                                 int defaultValue) const
{
    const std::string text = ReadValue(section, key, "");
    if (IsHexadecimalForm(text)) {
        // The shared conversion reads exactly the rest as hexadecimal, spanning the 32 bits
        // as everywhere else in the program.
        return TryStrToInt(text).value_or(defaultValue);
    }
    return IsPlainDecimal(text) ? TryStrToInt(text).value_or(defaultValue) : defaultValue;
}

void TIniFile32::ReadSectionKeys(std::string_view section, std::vector<std::string>& target) const
{
    target.clear();
    const auto range = FindSection(lines_, section);
    if (!range) {
        return;
    }
    for (std::size_t index = range->header + 1; index < range->end; ++index) {
        std::string name = NameOf(lines_[index]);
        if (!name.empty()) {
            target.push_back(std::move(name));
        }
    }
}

void TIniFile32::WriteValue(std::string_view section, std::string_view key, std::string_view value)
{
    // Changes are made on a copy and kept only once the file holds them.
    std::vector<std::string> updated = lines_;
    SetValue(updated, section, key, value);
    ReplaceFileAtomically(fileName_, JoinLinesCrLf(updated));
    lines_ = std::move(updated);
}

void TIniFile32::WriteIntegerValue(std::string_view section, std::string_view key, int value)
{
    WriteValue(section, key, std::to_string(value));
}

void TIniFile32::DeleteKey(std::string_view section, std::string_view key)
{
    // An empty key names no line: it would otherwise take the first blank or "="-less line.
    const auto range = FindSection(lines_, section);
    if (key.empty() || !range) {
        return;
    }
    const auto index = FindKey(lines_, *range, key);
    if (!index) {
        return;
    }
    std::vector<std::string> updated = lines_;
    updated.erase(updated.begin() + Offset(*index));
    ReplaceFileAtomically(fileName_, JoinLinesCrLf(updated));
    lines_ = std::move(updated);
}

void TIniFile32::EraseSection(std::string_view section)
{
    const auto range = FindSection(lines_, section);
    if (!range) {
        return;
    }
    std::vector<std::string> updated = lines_;
    updated.erase(updated.begin() + Offset(range->header), updated.begin() + Offset(range->end));
    if (range->header != 0) {
        updated.insert(updated.begin() + Offset(range->header), std::string());
    }
    ReplaceFileAtomically(fileName_, JoinLinesCrLf(updated));
    lines_ = std::move(updated);
}

}  // namespace ortavel
