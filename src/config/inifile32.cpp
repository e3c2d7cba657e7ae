#include "config/inifile32.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "config/ini_text.h"
#include "platform/files.h"

namespace ortavel {
namespace {

// Any "[...]" line ends a body, even one whose blanks keep the header lookup from finding it.
bool IsSectionLine(std::string_view line)
{
    // Most lines hold no "[" at all; they are told apart without trimming them.
    if (line.find('[') == std::string_view::npos) {
        return false;
    }
    const std::string trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

// A line the header lookup can find: the lookup compares whole lines, so such a line begins
// with "[" and ends with "]" untrimmed (no other byte folds to either). Each is a section line.
bool IsHeaderLine(std::string_view line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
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

std::string HeaderOf(std::string_view section)
{
    std::string header(1, '[');
    header += section;
    header += ']';
    return header;
}

std::ptrdiff_t Offset(std::size_t index)
{
    return static_cast<std::ptrdiff_t>(index);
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

TIniFile32::TIniFile32(std::filesystem::path fileName)
    : fileName_(std::move(fileName)), lines_(ReadIniLines(fileName_))
{
}

std::string TIniFile32::ReadValue(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const
{
    const auto range = FindSection(section);
    if (!range) {
        return std::string(defaultValue);
    }
    const auto index = FindKey(*range, key);
    std::string value = index ? ValueOf(Line(*index)) : std::string();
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
    const auto range = FindSection(section);
    if (!range) {
        return;
    }
    for (std::size_t index = range->header + 1; index < range->end; ++index) {
        std::string name = NameOf(Line(index));
        if (!name.empty()) {
            target.push_back(std::move(name));
        }
    }
}

void TIniFile32::WriteValue(std::string_view section, std::string_view key, std::string_view value)
{
    Change([&] { SetValue(section, key, value); });
}

void TIniFile32::WriteIntegerValue(std::string_view section, std::string_view key, int value)
{
    WriteValue(section, key, std::to_string(value));
}

void TIniFile32::DeleteKey(std::string_view section, std::string_view key)
{
    // An empty key names no line: it would otherwise take the first blank or "="-less line.
    const auto range = FindSection(section);
    if (key.empty() || !range) {
        return;
    }
    const auto index = FindKey(*range, key);
    if (!index) {
        return;
    }
    Change([&] { EraseLines(*index, *index + 1); });
}

void TIniFile32::EraseSection(std::string_view section)
{
    const auto range = FindSection(section);
    if (!range) {
        return;
    }
    Change([&] {
        EraseLines(range->header, range->end);
        if (range->header != 0) {
            InsertLine(range->header, std::string());
        }
    });
}

void TIniFile32::WithDeferredSave(const std::function<void()>& writes)
{
    if (deferred_) {
        writes();
        return;
    }
    deferred_ = true;
    try {
        writes();
    } catch (...) {
        // The writes made before the failure would each have been saved already.
        EndDeferral();
        throw;
    }
    EndDeferral();
}

std::vector<std::string> TIniFile32::Lines() const
{
    std::vector<std::string> lines = lines_;
    if (!insertedRun_.empty()) {
        lines.insert(lines.begin() + Offset(insertedRunStart_), insertedRun_.begin(),
                     insertedRun_.end());
    }
    return lines;
}

const std::string& TIniFile32::Line(std::size_t position) const
{
    if (insertedRun_.empty() || position < insertedRunStart_) {
        return lines_[position];
    }
    const std::size_t inRun = position - insertedRunStart_;
    return inRun < insertedRun_.size() ? insertedRun_[inRun]
                                       : lines_[position - insertedRun_.size()];
}

std::string& TIniFile32::Line(std::size_t position)
{
    return const_cast<std::string&>(std::as_const(*this).Line(position));
}

std::size_t TIniFile32::LineCount() const
{
    return lines_.size() + insertedRun_.size();
}

// Moves the inserted run into its place among the other lines, in one go.
void TIniFile32::SettleInsertedRun()
{
    if (insertedRun_.empty()) {
        return;
    }
    lines_.insert(lines_.begin() + Offset(insertedRunStart_),
                  std::make_move_iterator(insertedRun_.begin()),
                  std::make_move_iterator(insertedRun_.end()));
    insertedRun_.clear();
}

// The header is matched as a whole line, untrimmed: "[S]" only, letter case aside.
std::optional<TIniFile32::SectionRange> TIniFile32::FindSection(std::string_view section) const
{
    const SectionIndex& index = Index();
    const auto found = index.headers.find(ToUpperCp1252(HeaderOf(section)));
    if (found == index.headers.end()) {
        return std::nullopt;
    }
    const std::size_t place = found->second;
    const std::size_t end =
        place + 1 < index.sectionLines.size() ? index.sectionLines[place + 1] : LineCount();
    return SectionRange{index.sectionLines[place], end};
}

// The first body line whose name is the key, letter case included.
std::optional<std::size_t> TIniFile32::FindKey(SectionRange range, std::string_view key) const
{
    for (std::size_t index = range.header + 1; index < range.end; ++index) {
        if (NameOf(Line(index)) == key) {
            return index;
        }
    }
    return std::nullopt;
}

const TIniFile32::SectionIndex& TIniFile32::Index() const
{
    if (index_) {
        return *index_;
    }
    SectionIndex index;
    for (std::size_t position = 0; position < LineCount(); ++position) {
        const std::string& line = Line(position);
        if (!IsSectionLine(line)) {
            continue;
        }
        if (IsHeaderLine(line)) {
            index.headers.try_emplace(ToUpperCp1252(line), index.sectionLines.size());
        }
        index.sectionLines.push_back(position);
    }
    return index_.emplace(std::move(index));
}

void TIniFile32::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto range = FindSection(section);
    if (!range) {
        InsertLine(LineCount(), std::string());
        InsertLine(LineCount(), HeaderOf(section));
        if (!key.empty()) {
            InsertLine(LineCount(), std::move(keyLine));
        }
        return;
    }
    if (key.empty()) {
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        ReplaceLine(*index, std::move(keyLine));
    } else {
        InsertLine(range->end, std::move(keyLine));
    }
}

void TIniFile32::InsertLine(std::size_t position, std::string line)
{
    if (index_) {
        const bool sectionLine = IsSectionLine(line);
        if (sectionLine && position == LineCount()) {
            // A section appended at the end comes after every one the index knows.
            if (IsHeaderLine(line)) {
                index_->headers.try_emplace(ToUpperCp1252(line), index_->sectionLines.size());
            }
            index_->sectionLines.push_back(position);
        } else if (sectionLine) {
            index_.reset();
        } else {
            auto& places = index_->sectionLines;
            for (auto place = std::lower_bound(places.begin(), places.end(), position);
                 place != places.end(); ++place) {
                ++*place;
            }
        }
    }
    const std::size_t runEnd = insertedRunStart_ + insertedRun_.size();
    if (insertedRun_.empty() || position < insertedRunStart_ || position > runEnd) {
        SettleInsertedRun();
        insertedRunStart_ = position;
    }
    insertedRun_.insert(insertedRun_.begin() + Offset(position - insertedRunStart_),
                        std::move(line));
}

// Only body lines are replaced, and a body line is never a section line; the new one may be.
void TIniFile32::ReplaceLine(std::size_t position, std::string line)
{
    if (IsSectionLine(line)) {
        index_.reset();
    }
    Line(position) = std::move(line);
}

void TIniFile32::EraseLines(std::size_t first, std::size_t last)
{
    if (index_) {
        auto& places = index_->sectionLines;
        const auto removed = std::lower_bound(places.begin(), places.end(), first);
        if (removed != places.end() && *removed < last) {
            index_.reset();
        } else {
            for (auto place = removed; place != places.end(); ++place) {
                *place -= last - first;
            }
        }
    }
    SettleInsertedRun();
    lines_.erase(lines_.begin() + Offset(first), lines_.begin() + Offset(last));
}

void TIniFile32::Change(const std::function<void()>& apply)
{
    if (deferred_) {
        if (!linesBeforeDeferral_) {
            linesBeforeDeferral_ = Lines();
        }
        apply();
        return;
    }
    std::vector<std::string> before = Lines();
    try {
        apply();
        Save();
    } catch (...) {
        RestoreLines(std::move(before));
        throw;
    }
}

void TIniFile32::EndDeferral()
{
    deferred_ = false;
    if (!linesBeforeDeferral_) {
        return;
    }
    std::vector<std::string> before = std::move(*linesBeforeDeferral_);
    linesBeforeDeferral_.reset();
    try {
        Save();
    } catch (...) {
        RestoreLines(std::move(before));
        throw;
    }
}

void TIniFile32::Save()
{
    SettleInsertedRun();
    ReplaceFileAtomically(fileName_, JoinLinesCrLf(lines_));
}

void TIniFile32::RestoreLines(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    insertedRun_.clear();
    index_.reset();
}

}  // namespace ortavel
