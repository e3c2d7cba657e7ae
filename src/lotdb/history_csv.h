// The chosen lots of the history as a CSV file that Italian spreadsheets open as it is
// (lotdb/italian_csv.h), one line per lot after a line of column names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lotdb/closed_lot.h"
#include "lotdb/italian_csv.h"

namespace ortavel {

using HistoryCsvError = CsvFileError;

std::string HistoryCsv(const std::vector<ClosedLot>& lots);

// Replaces the file whole, or leaves it as it was and throws HistoryCsvError.
void WriteHistoryCsv(const std::filesystem::path& file, const std::vector<ClosedLot>& lots);

}  // namespace ortavel
