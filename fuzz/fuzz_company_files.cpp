// Any bytes as "lm3.az" and as "q83.cst": the company header and the labour costs load without
// reading past a short file, keep their fixed widths, and what was loaded survives a save and a
// second load.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/company_files.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& folder = ortavel::fuzz::Folder();
    ortavel::ReplaceFileAtomically(folder / "lm3.az", bytes);
    ortavel::ReplaceFileAtomically(folder / "q83.cst", bytes);

    const ortavel::CompanyHeader header = ortavel::LoadCompanyHeader(folder);
    for (const auto& line : header) {
        Check(line.size() == ortavel::kCompanyLineWidth);
    }
    ortavel::SaveCompanyHeader(folder, header);
    Check(ortavel::LoadCompanyHeader(folder) == header);

    const ortavel::CostSettings costs = ortavel::LoadCostSettings(folder);
    ortavel::SaveCostSettings(folder, costs);
    const ortavel::CostSettings reloaded = ortavel::LoadCostSettings(folder);
    for (std::size_t index = 0; index < costs.Categories.size(); ++index) {
        Check(reloaded.Categories[index].Persons == costs.Categories[index].Persons);
        Check(reloaded.Categories[index].Cost == costs.Categories[index].Cost);
    }
    return 0;
}
