/*
 * Holds the internal-information view's three numbers as text. Fill sets them, and "OK" is its
 * only button.
 */
#include "colour/internal_information.h"

namespace ortavel {

PressOutcome InternalInformationModel::Press(std::string_view button)
{
    return button == "OK" ? PressOutcome::Confirms : PressOutcome::NoSuchButton;
}

std::vector<ViewField> InternalInformationModel::Fields() const
{
    return {{"LinkStatus", LinkStatus}, {"Connected", Connected}, {"HoldOff", HoldOff}};
}

void InternalInformationModel::Fill(int linkStatus, bool connected, int holdOff)
{
    LinkStatus = std::to_string(linkStatus);
    // The connection state shows as "1" or "0".
    Connected = std::to_string(connected ? 1 : 0);
    HoldOff = std::to_string(holdOff);
}

}  // namespace ortavel
