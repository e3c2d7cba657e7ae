#include "config/profile_ini.h"

#include <cstddef>
#include <utility>

#include "base/text.h"
#include "config/ini_text.h"
#include "platform/files.h"

namespace ortavel {
namespace {

// The trimmed name of a "[name]" line (blanks allowed around the brackets); nullopt otherwise.
std::optional<std::string> SectionName(std::string_view line)
{
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
        return std::nullopt;
    }
    return Trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
}

// The trimmed text before the first "=" of a key line; comments and lines without "=" have
// no key.
std::optional<std::string> KeyName(std::string_view line)
{
    const std::string trimmed = Trim(line);
    const std::size_t equals = line.find('=');
    if (trimmed.starts_with(';') || equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(line.substr(0, equals));
}

std::string KeyValue(std::string_view line)
{
    return Trim(line.substr(line.find('=') + 1));
}

// A section's header and the end of its body (the next header, or the end of the file).
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section)
{
    for (std::size_t header = 0; header < lines.size(); ++header) {
        const auto name = SectionName(lines[header]);
        if (!name || !EqualsIgnoreCase(*name, section)) {
            continue;
        }
        std::size_t end = header + 1;
        while (end < lines.size() && !SectionName(lines[end])) {
            ++end;
        }
        return SectionRange{header, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionRange range,
                                   std::string_view key)
{
    for (std::size_t index = range.header + 1; index < range.end; ++index) {
        const auto name = KeyName(lines[index]);
        if (name && EqualsIgnoreCase(*name, key)) {
            return index;
        }
    }
    return std::nullopt;
}

// Where a new key goes: after the last non-blank line of the body, so that the blank lines
// that separate this section from the next one stay in front of the next header.
std::size_t InsertionPoint(const std::vector<std::string>& lines, SectionRange range)
{
    std::size_t point = range.end;
    while (point > range.header + 1 && Trim(lines[point - 1]).empty()) {
        --point;
    }
    return point;
}

void SetKey(std::vector<std::string>& lines, std::string_view section, std::string_view key,
            std::string_view value)
{
    std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto range = FindSection(lines, section);
    if (!range) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::move(keyLine));
        return;
    }
    if (const auto index = FindKey(lines, *range, key)) {
        lines[*index] = std::move(keyLine);
        return;
    }
    const auto point = static_cast<std::ptrdiff_t>(InsertionPoint(lines, *range));
    lines.insert(lines.begin() + point, std::move(keyLine));
}

}  // namespace

ProfileIni::ProfileIni(std::filesystem::path path)
    : path_(std::move(path)), lines_(ReadIniLines(path_))
{
}

std::string ProfileIni::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const
{
    auto value = Find(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

std::optional<std::string> ProfileIni::Find(std::string_view section, std::string_view key) const
{
    const auto range = FindSection(lines_, section);
    if (!range) {
        return std::nullopt;
    }
    const auto index = FindKey(lines_, *range, key);
    if (!index) {
        return std::nullopt;
    }
    return KeyValue(lines_[*index]);
}

void ProfileIni::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (deferred_) {
        SetKey(lines_, section, key, value);
        written_ = true;
        return;
    }
    // The change is made on a copy and kept only once the file holds it.
    std::vector<std::string> updated = lines_;
    SetKey(updated, section, key, value);
    ReplaceFileAtomically(path_, JoinLinesCrLf(updated));
    lines_ = std::move(updated);
}

void ProfileIni::WithDeferredSave(const std::function<void()>& writes)
{
    if (deferred_) {
        writes();
        return;
    }
    std::vector<std::string> before = lines_;
    deferred_ = true;
    written_ = false;
    try {
        writes();
        deferred_ = false;
        if (written_) {
            ReplaceFileAtomically(path_, JoinLinesCrLf(lines_));
        }
    } catch (...) {
        deferred_ = false;
        lines_ = std::move(before);
        throw;
    }
}

}  // namespace ortavel
