// Puts the demo's data into a working folder: the program store, the archived notes, the lot
// in progress and a few weeks of closed lots in the lot database, each only where the folder holds none of the operator's, so that running it
// again never overwrites what the demo's operator did since.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ortavel::sim {

// One line per part, in Italian, saying what was written or why it was left alone. A file
// that cannot be written ends it with an exception.
std::vector<std::string> WriteDemoData(const std::filesystem::path& folder);

}  // namespace ortavel::sim
