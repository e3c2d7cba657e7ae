// The colour views' changes of the settings: kept in memory and sent whatever happens, and a
// file that cannot be written named to the operator rather than undoing what the unit has.
#pragma once

#include "config/machine_config.h"

namespace ortavel {

class SettingsService;
class Ui;

void StoreColourSettings(SettingsService& settings, Ui& ui, const ColourSettings& colour);

}  // namespace ortavel
