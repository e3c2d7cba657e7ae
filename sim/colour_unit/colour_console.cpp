/*
 * Maps one console line onto the faults: only the two exact words change Refuse, and nothing else
 * is touched.
 */
#include "colour_unit/colour_console.h"

namespace ortavel::sim {

bool ApplyColourConsoleLine(std::string_view line, ColourFaults& faults)
{
    if (line == "irraggiungibile") {
        faults.Refuse = true;
        return true;
    }
    if (line == "raggiungibile") {
        faults.Refuse = false;
        return true;
    }
    return false;
}

}  // namespace ortavel::sim
