// A few weeks of closed lots for the demo's lot database, so that the history has something to
// show on its first start: the weeks before the given day, six working days a week.
#pragma once

#include <vector>

#include "lotdb/closed_lot.h"
#include "platform/local_time.h"

namespace ortavel::sim {

// By closing time. The same day gives the same lots.
std::vector<ClosedLot> DemoLotHistory(const LocalDateTime& today);

}  // namespace ortavel::sim
