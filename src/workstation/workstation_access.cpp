// Users and levels at the workstation: the one menu dispatch asks for a user of the level an
// entry needs, records the guarded action under the user's name, and keeps the status bar and
// "Esci utente" in step with whoever is logged in, the idle logout included.
#include "access/login_view_model.h"
#include "access/menu_levels.h"
#include "access/users_view_model.h"
#include "workstation/workstation.h"

namespace ortavel {

void Workstation::RegisterAccessMenus()
{
    menus_.Add(MenuItem::ServizioUtenti, [this] { ShowUsers(); });
    menus_.Add(MenuItem::ServizioAccedi, [this] { ShowLogin(); });
    menus_.Add(MenuItem::ServizioEsciUtente, [this] { LogOut(); });
    // Nobody is logged in yet.
    mainWindow_.Menu.SetAllowed(MenuItem::ServizioEsciUtente, false);
}

// Every choice of the menu passes here. With no users (or no lot database) nothing is asked,
// as before users existed.
void Workstation::RunMenu(MenuItem item)
{
    if (!menus_.Serves(item) || !mainWindow_.Menu.Reachable(item)) {
        return;
    }
    if (!AccessControl::Guarded(item) || !access_.LevelsOn()) {
        menus_.Run(item);
        return;
    }
    if (!access_.Allows(item) && !LogInFor(item)) {
        return;
    }
    guardedActionRunning_ = true;
    try {
        menus_.Run(item);
    } catch (...) {
        GuardedActionEnded(item);
        throw;
    }
    GuardedActionEnded(item);
}

// A user of too low a level is told so first; the login view then closes only for a user of
// the level the entry needs.
bool Workstation::LogInFor(MenuItem item)
{
    const UserLevel needed = RequiredLevel(item);
    if (access_.Current()) {
        Inform(MessageKind::Warning, LevelNeededText(needed));
    }
    LoginViewModel login(access_, needed);
    const bool loggedIn = ui_.RunModalView(login);
    UserChanged();
    return loggedIn;
}

// Also after an entry that threw: it was run, and its time was the user's.
void Workstation::GuardedActionEnded(MenuItem item)
{
    guardedActionRunning_ = false;
    access_.RecordAction(item);
    access_.ActionDone();
    UserChanged();
}

void Workstation::ShowLogin()
{
    LoginViewModel login(access_, std::nullopt);
    ui_.RunModalView(login);
    UserChanged();
}

void Workstation::ShowUsers()
{
    UsersViewModel users(access_, ui_, setup_.Clock);
    ui_.RunModalView(users);
    // The first user made here logs in; removing every user logs out.
    UserChanged();
}

void Workstation::LogIn(const std::string& name, const std::string& pin)
{
    const LoginOutcome outcome = access_.Login(name, pin);
    Inform(outcome.Accepted ? MessageKind::Information : MessageKind::Warning, outcome.Text);
    UserChanged();
}

void Workstation::LogOut()
{
    access_.Logout();
    UserChanged();
}

// From Timer1: a look at the clock, cheap enough for every tick.
void Workstation::WatchIdleUser()
{
    if (!guardedActionRunning_ && access_.Tick()) {
        UserChanged();
    }
}

void Workstation::UserChanged()
{
    const std::string shown = access_.StatusText();
    if (shown == shownUser_) {
        return;
    }
    shownUser_ = shown;
    ui_.ShowUser(shown);
    mainWindow_.Menu.SetAllowed(MenuItem::ServizioEsciUtente, !shown.empty());
    ui_.MainWindowChanged();
}

}  // namespace ortavel
