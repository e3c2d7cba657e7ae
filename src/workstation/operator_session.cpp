#include "workstation/operator_session.h"

#include "access/login_view_model.h"
#include "access/menu_levels.h"
#include "access/users_view_model.h"

namespace ortavel {

OperatorSession::OperatorSession(OperatorSessionContext context)
    : ui_(context.ui),
      mainWindow_(context.mainWindow),
      menus_(context.menus),
      clock_(context.clock),
      remote_(context.remote),
      userDatabase_(context.lots),
      access_(userDatabase_, clock_, context.events)
{
}

void OperatorSession::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::ServizioUtenti, [this] { ShowUsers(); });
    menus.Add(MenuItem::ServizioAccedi, [this] { ShowLogin(); });
    menus.Add(MenuItem::ServizioEsciUtente, [this] { LogOut(); });
    menus.Add(MenuItem::ServizioAssistenzaRemota, [this] { ToggleRemoteAssistance(); });
    // Nobody is logged in yet.
    mainWindow_.Menu.SetAllowed(MenuItem::ServizioEsciUtente, false);
}

// With no users (or no lot database) nothing is asked, as before users existed.
void OperatorSession::RunMenu(MenuItem item)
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
bool OperatorSession::LogInFor(MenuItem item)
{
    const UserLevel needed = RequiredLevel(item);
    if (access_.Current()) {
        ui_.ShowMessage(MessageKind::Warning, LevelNeededText(needed));
    }
    LoginViewModel login(access_, needed);
    const bool loggedIn = ui_.RunModalView(login);
    UserChanged();
    return loggedIn;
}

// Also after an entry that threw: it was run, and its time was the user's.
void OperatorSession::GuardedActionEnded(MenuItem item)
{
    guardedActionRunning_ = false;
    access_.RecordAction(item);
    access_.ActionDone();
    UserChanged();
}

void OperatorSession::ShowLogin()
{
    LoginViewModel login(access_, std::nullopt);
    ui_.RunModalView(login);
    UserChanged();
}

void OperatorSession::ShowUsers()
{
    UsersViewModel users(access_, ui_, clock_);
    ui_.RunModalView(users);
    // The first user made here logs in; removing every user logs out.
    UserChanged();
}

void OperatorSession::LogIn(const std::string& name, const std::string& pin)
{
    const LoginOutcome outcome = access_.Login(name, pin);
    ui_.ShowMessage(outcome.Accepted ? MessageKind::Information : MessageKind::Warning,
                    outcome.Text);
    UserChanged();
}

void OperatorSession::LogOut()
{
    access_.Logout();
    UserChanged();
}

void OperatorSession::WatchIdleUser()
{
    if (!guardedActionRunning_ && access_.Tick()) {
        UserChanged();
    }
}

void OperatorSession::UserChanged()
{
    const std::string shown = access_.StatusText();
    if (shown == mainWindow_.StatusBar.User) {
        return;
    }
    ChangeStatusBarText(ui_, mainWindow_.StatusBar, &StatusBarTexts::User, shown);
    mainWindow_.Menu.SetAllowed(MenuItem::ServizioEsciUtente, !shown.empty());
    ui_.MainWindowChanged();
}

// The operator's consent to remote assistance; the status bar says until when.
void OperatorSession::ToggleRemoteAssistance()
{
    remote_.ToggleConsent(clock_());
    ChangeStatusBarText(ui_, mainWindow_.StatusBar, &StatusBarTexts::RemoteAssistance,
                        remote_.Consent().StatusText());
}

}  // namespace ortavel
