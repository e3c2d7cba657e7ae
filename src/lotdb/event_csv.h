// The events the viewer shows as a CSV file that Italian spreadsheets open as it is
// (lotdb/italian_csv.h): time to the second, severity, kind and text, in the viewer's order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lotdb/event_store.h"
#include "lotdb/italian_csv.h"

namespace ortavel {

std::string EventCsv(const std::vector<StoredEvent>& events);

// Replaces the file whole, or leaves it as it was and throws CsvFileError.
void WriteEventCsv(const std::filesystem::path& file, const std::vector<StoredEvent>& events);

}  // namespace ortavel
