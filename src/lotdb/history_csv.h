// The chosen lots of the history as a CSV file that Italian spreadsheets open as it is: UTF-8
// with its byte-order mark, ";" between fields, decimal comma, CRLF at the end of each line,
// one line per lot after a line of column names.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "lotdb/closed_lot.h"

namespace ortavel {

// The file could not be written; what() is the Italian text the operator sees.
class HistoryCsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string HistoryCsv(const std::vector<ClosedLot>& lots);

// Replaces the file whole, or leaves it as it was and throws HistoryCsvError.
void WriteHistoryCsv(const std::filesystem::path& file, const std::vector<ClosedLot>& lots);

}  // namespace ortavel
