// Which of the main window's menus the operator may open, from what the program knows now: the
// one rule, for start-up and for every pass of the loop alike.
#pragma once

namespace ortavel {

class MenuModel;
struct MachineConfig;
struct SupervisionState;

// Allows or refuses the gated menus; true when any of them changed.
bool GateMainMenu(MenuModel& menu, const SupervisionState& state, const MachineConfig& config);

}  // namespace ortavel
