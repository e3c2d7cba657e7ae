// Takes arbitrary bytes as "programmi.lm3": lists, loads two programs, saves each loaded one
// back (with a limit from the input, which may be no number), deletes one, and checks what a
// save promises: the program loads again under its name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/program_store.h"
#include "base/numbers.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;
using ortavel::fuzz::Folder;
using ortavel::fuzz::NameFrom;

namespace {

std::uint8_t ByteAt(std::string_view bytes, std::size_t index)
{
    return index < bytes.size() ? static_cast<std::uint8_t>(bytes[index]) : 0;
}

int NumberFrom(std::string_view bytes)
{
    return 1 + (ByteAt(bytes, 2) | ByteAt(bytes, 3) << 8) % ortavel::kHighestProgramNumber;
}

// The list is ordered and within bounds, and the first free number is not in it.
std::vector<ortavel::ProgramListEntry> CheckList(const ortavel::ProgramStore& store)
{
    const auto programs = store.ListPrograms();
    int previous = 0;
    for (const ortavel::ProgramListEntry& entry : programs) {
        Check(entry.Number > previous && entry.Number <= ortavel::kHighestProgramNumber);
        Check(!entry.Name.empty() && entry.Name.size() <= ortavel::kListedNameLength);
        previous = entry.Number;
    }
    const int free = store.FirstFreeProgramNumber();
    Check(free >= 0 && free <= ortavel::kHighestProgramNumber);
    Check(std::none_of(
        programs.begin(), programs.end(),
        [free](const ortavel::ProgramListEntry& entry) { return entry.Number == free; }));
    return programs;
}

void SaveBack(ortavel::ProgramStore& store, int number, ortavel::GradingProgram& program,
              std::string_view bytes)
{
    const std::uint8_t control = ByteAt(bytes, 0);
    if (control & 1) {
        program.Limit[control % 4][control % ortavel::kLimitCount] = NameFrom(bytes, 1);
    }
    try {
        store.SaveProgram(number, program, (control & 2) != 0);
    } catch (const ortavel::ConversionError&) {
        return;
    }
    ortavel::GradingProgram reloaded;
    Check(store.LoadProgram(number, reloaded));
    Check(reloaded.Name == program.Name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "programmi.lm3";
    ortavel::ReplaceFileAtomically(file, bytes);
    ortavel::fuzz::UnlessRefused(file, bytes, [&] {
        ortavel::ProgramStore store(file);
        const auto programs = CheckList(store);

        std::vector<int> numbers = {NumberFrom(bytes)};
        if (!programs.empty()) {
            numbers.push_back(programs.front().Number);
        }
        ortavel::GradingProgram program;
        for (const int number : numbers) {
            if (store.LoadProgram(number, program)) {
                SaveBack(store, number, program, bytes);
            }
        }
        store.DeleteProgram(numbers.back());
        CheckList(store);
    });
    return 0;
}
