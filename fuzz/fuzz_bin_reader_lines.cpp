// Any bytes from the bin barcode reader, in reads of up to 25 bytes as the reader thread makes
// them, with the supervision loop taking lines now and then: the queue never holds more than
// 251 lines and hands them out in arrival order, every line is one code ending with its only
// carriage return, and no byte is lost but a line feed right after a carriage return.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "link/bin_reader_lines.h"

using ortavel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ortavel::BinLineAssembly assembly;
    ortavel::BinLineQueue queue;
    std::deque<std::string> expected;
    std::size_t fed = 0;
    std::size_t kept = 0;
    std::size_t lines = 0;
    std::size_t index = 0;
    while (index < input.size()) {
        // Each cycle: one byte says how many bytes are read (0..25) and how many lines the
        // loop takes afterwards (0..3).
        const auto control = static_cast<unsigned char>(input[index++]);
        const std::size_t readSize = std::min<std::size_t>(control & 0x1FU, 25);
        const std::string_view received = input.substr(index, readSize);
        index += received.size();
        fed += received.size();
        if (auto line = assembly.Cycle(received)) {
            Check(!line->empty() && line->back() == ortavel::kBinLineEnd);
            Check(line->find(ortavel::kBinLineEnd) == line->size() - 1);
            ++lines;
            kept += line->size();
            const bool queued = queue.Push(*line);
            Check(queued == (expected.size() < ortavel::BinLineQueue::kCapacity));
            if (queued) {
                expected.push_back(*line);
            }
        }
        Check(queue.Size() == expected.size());
        Check(queue.Size() <= ortavel::BinLineQueue::kCapacity);
        for (unsigned taken = control >> 6U; taken > 0 && !expected.empty(); --taken) {
            Check(queue.Take() == expected.front());
            expected.pop_front();
        }
        Check(assembly.Buffer().find(ortavel::kBinLineEnd) == std::string::npos);
        const std::size_t waiting = assembly.Buffer().size() + assembly.CarryOver().size();
        Check(kept + waiting <= fed && fed - (kept + waiting) <= lines);
    }
    return 0;
}
