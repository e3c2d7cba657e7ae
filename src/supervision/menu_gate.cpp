#include "supervision/menu_gate.h"

#include <utility>

#include "config/machine_config.h"
#include "operator/main_menu.h"
#include "supervision/supervision_state.h"

namespace ortavel {

// The unit's menus need the unit, and not a remote test holding it. A delivery note that the
// lot in progress continues cannot be deleted under it. The colour menu comes with the colour
// system, which is fixed for the run.
bool GateMainMenu(MenuModel& menu, const SupervisionState& state, const MachineConfig& config)
{
    const bool noteInUse = state.Lot.ContinuesArchivedNote();
    const bool unitFree = state.Unit.UnitOn() && !state.Tests.RemoteTestHoldsMenus();
    const std::pair<MenuItem, bool> gates[] = {
        {MenuItem::Lavorazione, unitFree},
        {MenuItem::AssistenzaPeso, unitFree},
        {MenuItem::BolleCancella, !noteInUse},
        {MenuItem::AssistenzaColore, config.ColourEnabled},
    };
    bool changed = false;
    for (const auto& [item, allowed] : gates) {
        if (menu.Allowed(item) != allowed) {
            menu.SetAllowed(item, allowed);
            changed = true;
        }
    }
    return changed;
}

}  // namespace ortavel
