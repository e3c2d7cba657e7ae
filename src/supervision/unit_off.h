// The operations that need the control unit refuse to start while it does not answer, all
// with the same message.
#pragma once

#include "operator/ui_port.h"
#include "supervision/supervision_state.h"

namespace ortavel {

// True, after telling the operator, when the unit is off.
bool RefusedWhileUnitOff(Ui& ui, const SupervisionState& state);

}  // namespace ortavel
