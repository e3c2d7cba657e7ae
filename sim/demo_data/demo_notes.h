// The delivery notes the demo ships, lots of 2026 under the demo's programs, and the lot in
// progress its first start takes up: what the operator's exit would have left.
#pragma once

#include <vector>

#include "archive/delivery_note.h"
#include "archive/work_state.h"

namespace ortavel::sim {

// In archive order, which is the order the lots ended in.
std::vector<DeliveryNote> DemoNotes();

struct DemoLot {
    int AccountingProgram = 0;
    LotHeader Header;
    DeliveryNote Note;  // the lot's note so far: its header, nothing weighed yet
};

DemoLot DemoLotInProgress();

}  // namespace ortavel::sim
