// Any bytes as a reply of the control unit, through every decoder of the kept records: no reply,
// however short or strange, may be read past its end, and the numbers taken from it stay in
// their ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "link/reply_records.h"

using ortavel::fuzz::Check;

namespace {

int SignedFrom(std::string_view bytes, std::size_t index)
{
    return index < bytes.size() ? static_cast<std::int8_t>(bytes[index]) * 7 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    ortavel::rcStateMachine status;
    ortavel::DecodeStatus(reply, status, false);
    ortavel::DecodeStatus(reply, status, true);
    Check(status.StateLetter.size() <= reply.size());

    ortavel::rcRichiestaTotali totals;
    ortavel::DecodeTotals(reply, totals);
    ortavel::rcTestCelle cells;
    ortavel::DecodeCellTest(reply, cells);

    // The first cup and the count come from the reply's first bytes, negative ones included,
    // so that cups outside the table are met too.
    ortavel::rcTestTaraTazza table;
    ortavel::DecodeCupTare(reply, SignedFrom(reply, 0), SignedFrom(reply, 1), table);
    for (const auto& line : table.Table) {
        for (const auto& cup : line) {
            Check(cup.size() <= 4);
        }
    }

    const int rotation = ortavel::RotationFlagFrom(reply);
    Check(rotation == 0 || rotation == 1);
    const int board = ortavel::BoardTypeFrom(reply);
    Check(board >= -47 && board <= 255 - 47);
    ortavel::BoardTypeName(board);
    return 0;
}
