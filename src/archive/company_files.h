// The small settings files of the working folder beside the lot state: the company header
// printed on the reports ("lm3.az"), the labour costs ("q83.cst"), and the oscilloscope trace
// logs (".osc") that the weighing test keeps on request.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ortavel {

constexpr std::size_t kCompanyLineCount = 4;
constexpr std::size_t kCompanyLineWidth = 24;

// The four report header lines, each 24 characters.
using CompanyHeader = std::array<std::string, kCompanyLineCount>;

// One labour category as stored: the texts of the person count and of the hourly cost.
struct CostCategory {
    std::string Persons;
    std::string Cost;
};

struct CostSettings {
    std::array<CostCategory, 3> Categories;
};

// The header of "lm3.az", or the maker's header when the file does not exist. A file shorter
// than 96 bytes gives its lines padded with blanks. Throws FileError when it cannot be read.
CompanyHeader LoadCompanyHeader(const std::filesystem::path& folder);

// Writes the 96 bytes of the header (each line cut or padded to 24) over the start of
// "lm3.az", creating it when missing; bytes after the 96th of a longer file stay. Throws
// FileError.
void SaveCompanyHeader(const std::filesystem::path& folder, const CompanyHeader& header);

// The three categories of "q83.cst", blanks kept; "00" persons and "000000" lire each when the
// file does not exist. A file shorter than 24 bytes reads as padded with blanks. Throws
// FileError when it cannot be read.
CostSettings LoadCostSettings(const std::filesystem::path& folder);

// Writes the 24 bytes of the costs (persons right-aligned in 2, cost in 6; a longer text is
// kept whole and shifts what follows) over the start of "q83.cst", creating it when missing.
// Throws FileError.
void SaveCostSettings(const std::filesystem::path& folder, const CostSettings& costs);

// Appends one captured trace to "ondal<line>.osc": "T=" and element 0, then elements 3 to 102
// (the samples) joined by ",", each line ended by CR LF. A trace with fewer samples logs those
// it has; an empty trace carries nothing and leaves the file alone. Throws FileError.
void AppendOscilloscopeTrace(const std::filesystem::path& folder, int line,
                             const std::vector<std::string>& trace);

}  // namespace ortavel
