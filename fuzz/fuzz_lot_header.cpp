// Any bytes as "dati.tmp": the lot header loads without crashing, and what it loaded survives a
// save and a second load unchanged, so that the header typed before a restart comes back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/work_state.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& folder = ortavel::fuzz::Folder();
    ortavel::ReplaceFileAtomically(folder / "dati.tmp", bytes);

    ortavel::fuzz::UnlessRefused(folder / "dati.tmp", bytes, [&] {
        const ortavel::LotHeader loaded = ortavel::LoadLotHeader(folder);
        ortavel::SaveLotHeader(folder, loaded);
        const ortavel::LotHeader reloaded = ortavel::LoadLotHeader(folder);
        Check(reloaded.Code == loaded.Code);
        Check(reloaded.Description == loaded.Description);
        Check(reloaded.Note == loaded.Note);
        Check(reloaded.Number == loaded.Number);
    });
    return 0;
}
