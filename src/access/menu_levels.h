// Which level each entry of the main menu needs: the one table the menu, the login view and
// the guide's table follow.
#pragma once

#include "access/user_level.h"
#include "operator/main_menu.h"

namespace ortavel {

// Operatore for what a lot needs; capoturno for deletions, resets and backups; tecnico for
// the service views, except the alarms, the login and logout and the consent to remote
// assistance, which stay the operator's.
UserLevel RequiredLevel(MenuItem item);

}  // namespace ortavel
