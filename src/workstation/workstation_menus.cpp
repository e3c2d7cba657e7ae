// The main window's menu: every subsystem registers the entries it serves, and a chosen entry
// runs there. The window only forwards the operator's choice.
#include "workstation/workstation.h"

namespace ortavel {

void Workstation::RegisterMenus()
{
    programs_.RegisterMenus(menus_);
    reports_.RegisterMenus(menus_);
    programLoading_.RegisterMenus(menus_);
    loop_.RegisterMenus(menus_);
    notes_.RegisterMenus(menus_);
    weighingTests_.RegisterMenus(menus_);
    serviceChecks_.RegisterMenus(menus_);
    installation_.RegisterMenus(menus_);
    magnetRegulation_.RegisterMenus(menus_);
    colourVideo_.RegisterMenus(menus_);
    colourStatus_.RegisterMenus(menus_);
    menus_.Add(MenuItem::FineFine, [this] { FineClick(); });
}

void Workstation::RunMenu(MenuItem item)
{
    if (menus_.Serves(item) && mainWindow_.Menu.Reachable(item)) {
        menus_.Run(item);
    }
}

// Entries some subsystem serves are available; the loop allows the unit's menus while the
// unit answers, and the colour menu is allowed with the colour system.
void Workstation::ApplyMenuGating()
{
    MenuModel& menu = mainWindow_.Menu;
    for (const MenuItemSpec& entry : MainMenuItems()) {
        if (!HasChildren(entry.Item)) {
            menu.SetAvailable(entry.Item, menus_.Serves(entry.Item));
        }
    }
    menu.SetAllowed(MenuItem::Lavorazione, state_.UnitOn);
    menu.SetAllowed(MenuItem::AssistenzaPeso, state_.UnitOn);
    menu.SetAllowed(MenuItem::AssistenzaColore, config_.ColourEnabled);
}

}  // namespace ortavel
