// The main window's menu: every subsystem registers the entries it serves, and a chosen entry
// runs there. The window only forwards the operator's choice.
#include "workstation/workstation.h"

#include "supervision/menu_gate.h"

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
    // Entries some subsystem serves are available.
    for (const MenuItemSpec& entry : MainMenuItems()) {
        if (!HasChildren(entry.Item)) {
            mainWindow_.Menu.SetAvailable(entry.Item, menus_.Serves(entry.Item));
        }
    }
}

void Workstation::RunMenu(MenuItem item)
{
    if (menus_.Serves(item) && mainWindow_.Menu.Reachable(item)) {
        menus_.Run(item);
    }
}

}  // namespace ortavel
