/*
 * Builds CSV text the way Italian spreadsheets read it: a UTF-8 byte order mark first, CRLF after
 * every line, day-first times and comma decimals, with callers joining fields by semicolons.
 * ItalianCsv collects the lines, while CsvField, CsvTime and CsvDecimal shape single fields.
 * WriteCsvFile writes the text through ReplaceFileAtomically and turns its FileError into
 * CsvFileError.
 */
#include "lotdb/italian_csv.h"

#include <charconv>

#include "platform/files.h"

namespace ortavel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

ItalianCsv::ItalianCsv(std::string_view header) : text_(kByteOrderMark)
{
    // The header becomes the first line, right after the byte order mark.
    AddLine(header);
}

void ItalianCsv::AddLine(std::string_view line)
{
    text_ += line;
    text_ += kLineEnd;
}

std::string CsvField(std::string_view text)
{
    // Quoted only when a semicolon, quote or line break would otherwise split or end the field.
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // A doubled quote reads back as one quote inside a quoted field.
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string CsvTime(const std::string& time, bool withSeconds)
{
    const std::size_t length = withSeconds ? 19 : 16;
    // Text not in the expected shape goes out as a plain field, so an empty, unknown time stays
    // empty.
    if (time.size() < length || time[4] != '-' || time[7] != '-' || time[10] != ' ') {
        return CsvField(time);
    }
    // "2024-03-05 07:30:00" gives "05/03/2024 07:30", or "05/03/2024 07:30:00" with seconds.
    return time.substr(8, 2) + "/" + time.substr(5, 2) + "/" + time.substr(0, 4) + " " +
           time.substr(11, length - 11);
}

std::string CsvDecimal(double value, int decimals)
{
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // On failure the result is empty, so no partial digits are kept.
    std::string result(text, error == std::errc() ? end : text);
    for (char& c : result) {
        if (c == '.') {
            c = ',';
        }
    }
    return result;
}

void WriteCsvFile(const std::filesystem::path& file, const std::string& text)
{
    try {
        ReplaceFileAtomically(file, text);
    } catch (const FileError& error) {
        throw CsvFileError("Impossibile scrivere il file \"" + file.filename().string() +
                           "\": " + error.what());
    }
}

}  // namespace ortavel
