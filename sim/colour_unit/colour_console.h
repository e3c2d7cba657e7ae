// The lines the colour unit's tool reads on its standard input while it serves: each switches
// a fault of the unit on or off at run time, so that a script can make the unit unreachable for
// a while and then bring it back on the same port.
#pragma once

#include <string_view>

#include "colour_unit/colour_unit_options.h"

namespace ortavel::sim {

// Applies one line to the faults: "irraggiungibile" (the colour software stops: nothing
// listens on the link port and the connection is closed) or "raggiungibile" (it listens again
// on the same port). False for any other line, which leaves the faults as they were.
bool ApplyColourConsoleLine(std::string_view line, ColourFaults& faults);

}  // namespace ortavel::sim
