#include "colour/colour_status_text.h"

#include "colour/colour_link.h"

namespace ortavel {

std::optional<std::string_view> ColourStatusText(int linkStatus)
{
    // The unreachable and not-running marks ride on top of whatever configuration the unit
    // reported last, so they are read first.
    if (linkStatus >= kColourSoftwareNotRunning) {
        return "(C) NOSOFT";
    }
    if (linkStatus >= kColourUnitUnreachable) {
        return "(C) OFF";
    }
    switch (linkStatus) {
        case 0:
        case 6:
            return "(C)STBY";
        case 1:
            return "(C)ENC";
        case 3:
            return "(C)VID";
        case 7:
            return "(C)COLO";
        case 15:
            return "(C)PRG";
        case kColourStatusUpdating:
            return "(C)updating..";
        default:
            return std::nullopt;
    }
}

}  // namespace ortavel
