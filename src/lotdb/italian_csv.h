// CSV files that Italian spreadsheets open as they are: UTF-8 with its byte-order mark, ";"
// between fields, decimal comma, times "dd/mm/yyyy hh:mm", CRLF at the end of each line, a
// line of column names first. The history's and the events' exports are written by these rules.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ortavel {

// The file could not be written; what() is the Italian text the operator sees.
class CsvFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole file's text, line by line.
class ItalianCsv {
public:
    explicit ItalianCsv(std::string_view header);
    void AddLine(std::string_view line);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A text field, in quotes when it holds what would otherwise split it.
std::string CsvField(std::string_view text);
// The database's "YYYY-MM-DD HH:MM:SS" as "dd/mm/yyyy hh:mm", with ":ss" when asked; anything
// else as a text field.
std::string CsvTime(const std::string& time, bool withSeconds = false);
std::string CsvDecimal(double value, int decimals);

// Replaces the file whole, or leaves it as it was and throws CsvFileError.
void WriteCsvFile(const std::filesystem::path& file, const std::string& text);

}  // namespace ortavel
