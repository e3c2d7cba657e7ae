/*
 * Shows an error and reports refusal whenever the unit record says the control unit is off.
 */
#include "supervision/unit_off.h"

#include "base/text.h"

namespace ortavel {

using namespace literals;

bool RefusedWhileUnitOff(Ui& ui, const SupervisionState& state)
{
    if (state.Unit.UnitOn()) {
        return false;
    }
    ui.ShowMessage(MessageKind::Error, "La centralina è spenta, accenderla per favore!"_cp);
    return true;
}

}  // namespace ortavel
