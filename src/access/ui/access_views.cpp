/*
 * Pairs the login and "Utenti" view models each with the Qt dialog that shows it in the view
 * registry.
 */
#include "access/ui/access_views.h"

#include "access/login_view_model.h"
#include "access/ui/login_dialog.h"
#include "access/ui/users_dialog.h"
#include "access/users_view_model.h"

namespace ortavel {

void RegisterAccessViews(ViewRegistry& views)
{
    views.RegisterDialog<LoginViewModel, LoginDialog>();
    views.RegisterDialog<UsersViewModel, UsersDialog>();
}

}  // namespace ortavel
