/*
 * Reads and writes the fixed-width settings files of the working folder and appends the
 * oscilloscope trace logs. Loads fall back to defaults when a file is absent and pad a short file
 * with blanks through BlockAt. Saves build a fixed block and write it over the start of the file
 * with OverwriteFileStart, so any bytes after the block survive.
 */
#include "archive/company_files.h"

#include <algorithm>
#include <string_view>

#include "base/formats.h"
#include "platform/files.h"

namespace ortavel {
namespace {

constexpr std::string_view kCompanyFile = "lm3.az";
constexpr std::string_view kCostFile = "q83.cst";

// The maker's header, shown until the operator types the company's own.
constexpr std::array<std::string_view, kCompanyLineCount> kMakerHeader = {
    "ORTAVEL CALIBRATRICI",
    "Selezione ortofrutta",
    "",
    "",
};

constexpr std::size_t kPersonsWidth = 2;
constexpr std::size_t kCostWidth = 6;
// 3 categories of 2 + 6 bytes each, 24 bytes in all.
constexpr std::size_t kCostFileSize = 3 * (kPersonsWidth + kCostWidth);
constexpr std::string_view kDefaultPersons = "00";
constexpr std::string_view kDefaultCost = "000000";

// Elements 3 to 102 are the samples; elements 1 and 2 are never logged.
constexpr std::size_t kFirstSample = 3;
constexpr std::size_t kSampleCount = 100;

// The bytes at offset of the given width, padded with blanks where the file ends before them.
std::string BlockAt(std::string_view bytes, std::size_t offset, std::size_t width)
{
    return FixedWidth(bytes.substr(std::min(offset, bytes.size()), width), width);
}

// The file's first bytes replaced by head (the file grows to head's size when shorter), in one
// atomic rewrite so that a crash leaves the old file or the new one, never a mix.
void OverwriteFileStart(const std::filesystem::path& path, std::string_view head)
{
    // A missing file starts empty, so the write creates it.
    std::string bytes = ReadFileIfExists(path).value_or(std::string());
    // Growing pads with NUL bytes, but the replace below then covers all of them.
    bytes.resize(std::max(bytes.size(), head.size()));
    bytes.replace(0, head.size(), head);
    ReplaceFileAtomically(path, bytes);
}

std::string SampleLine(const std::vector<std::string>& trace)
{
    // A trace of 3 elements or fewer gives an empty sample line.
    const std::size_t end = std::min(trace.size(), kFirstSample + kSampleCount);
    std::string line;
    for (std::size_t index = kFirstSample; index < end; ++index) {
        line += (index == kFirstSample ? "" : ",") + trace[index];
    }
    return line;
}

}  // namespace

CompanyHeader LoadCompanyHeader(const std::filesystem::path& folder)
{
    const auto bytes = ReadFileIfExists(folder / kCompanyFile);
    CompanyHeader header;
    for (std::size_t index = 0; index < kCompanyLineCount; ++index) {
        // Any existing file, even an empty one, gives blank lines rather than the maker's header.
        header[index] = bytes ? BlockAt(*bytes, index * kCompanyLineWidth, kCompanyLineWidth)
                              : FixedWidth(kMakerHeader[index], kCompanyLineWidth);
    }
    return header;
}

void SaveCompanyHeader(const std::filesystem::path& folder, const CompanyHeader& header)
{
    std::string bytes;
    for (const std::string& line : header) {
        bytes += FixedWidth(line, kCompanyLineWidth);
    }
    OverwriteFileStart(folder / kCompanyFile, bytes);
}

CostSettings LoadCostSettings(const std::filesystem::path& folder)
{
    const auto bytes = ReadFileIfExists(folder / kCostFile);
    CostSettings costs;
    std::size_t offset = 0;
    for (CostCategory& category : costs.Categories) {
        category.Persons =
            bytes ? BlockAt(*bytes, offset, kPersonsWidth) : std::string(kDefaultPersons);
        category.Cost =
            bytes ? BlockAt(*bytes, offset + kPersonsWidth, kCostWidth) : std::string(kDefaultCost);
        offset += kPersonsWidth + kCostWidth;
    }
    return costs;
}

void SaveCostSettings(const std::filesystem::path& folder, const CostSettings& costs)
{
    std::string bytes;
    for (const CostCategory& category : costs.Categories) {
        bytes +=
            RightAligned(category.Persons, kPersonsWidth) + RightAligned(category.Cost, kCostWidth);
    }
    // A text wider than its field shifts what follows, and the cut to 24 bytes drops the tail. For
    // example, persons "123" makes 25 bytes, and the last cost digit of the third category is
    // lost.
    OverwriteFileStart(folder / kCostFile, std::string_view(bytes).substr(0, kCostFileSize));
}

void AppendOscilloscopeTrace(const std::filesystem::path& folder, int line,
                             const std::vector<std::string>& trace)
{
    // This return also keeps front() from being called on an empty vector.
    if (trace.empty()) {
        return;
    }
    const auto path = folder / ("ondal" + std::to_string(line) + ".osc");
    const std::string bytes = "T=" + trace.front() + "\r\n" + SampleLine(trace) + "\r\n";
    if (!AppendToFile(path, bytes)) {
        throw FileError("cannot append to " + path.string());
    }
}

}  // namespace ortavel
