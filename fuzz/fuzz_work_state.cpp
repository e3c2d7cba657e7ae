// Any bytes as "lm3.tmp": the load must never read past its chunk or crash, and whatever it
// restored must survive a save and a second load unchanged, so that a restart loses nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "archive/work_state.h"
#include "fuzz_support.h"
#include "platform/files.h"

namespace {

std::string SaveAndRead(const ortavel::WorkStateRestored& state)
{
    const std::filesystem::path& folder = ortavel::fuzz::Folder();
    ortavel::SaveWorkState(folder, state.ResumedNote, state.RestoredAccountingProgram, state.Note);
    return ortavel::ReadFileIfExists(folder / "lm3.tmp").value_or("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& folder = ortavel::fuzz::Folder();
    std::ofstream(folder / "lm3.tmp", std::ios::binary | std::ios::trunc) << input;

    ortavel::WorkStateRestored loaded;
    ortavel::LoadWorkState(folder, loaded);
    const std::string saved = SaveAndRead(loaded);

    ortavel::WorkStateRestored reloaded;
    ortavel::fuzz::Check(ortavel::LoadWorkState(folder, reloaded));
    ortavel::fuzz::Check(reloaded.ResumedNote == loaded.ResumedNote);
    ortavel::fuzz::Check(reloaded.Note.ProducerName == loaded.Note.ProducerName);
    ortavel::fuzz::Check(reloaded.Note.Remark == loaded.Note.Remark);
    ortavel::fuzz::Check(SaveAndRead(reloaded) == saved);
    return 0;
}
