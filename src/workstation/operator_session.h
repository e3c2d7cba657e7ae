// Who works at the machine: every choice of the menu passes here, and with users defined an
// entry above the operator's level asks for a user of its level first, runs under that user's
// name, and counts as the user's time. It keeps the status bar and "Esci utente" in step with
// whoever is logged in, the idle logout included, and switches the remote assistance the
// operator consents to.
#pragma once

#include <string>

#include "access/access_control.h"
#include "operator/menu_operations.h"
#include "operator/ui_port.h"
#include "platform/local_time.h"
#include "remote/remote_technician.h"
#include "supervision/main_window_model.h"

namespace ortavel {

struct OperatorSessionContext {
    Ui& ui;
    MainWindowModel& mainWindow;
    // Every entry the subsystems serve.
    const MenuOperations& menus;
    const LotRecorder& lots;  // where the users live
    EventSink& events;
    WallClock clock;
    RemoteTechnician& remote;
};

class OperatorSession {
public:
    explicit OperatorSession(OperatorSessionContext context);
    OperatorSession(const OperatorSession&) = delete;
    OperatorSession& operator=(const OperatorSession&) = delete;

    void RegisterMenus(MenuOperations& menus);

    // A menu entry chosen by the operator; entries that are not reachable do nothing. With
    // users defined, an entry above the operator's level asks for a user of its level first.
    void RunMenu(MenuItem item);
    // The console's "login" and "logout": who is logged in, said as the login view says it.
    void LogIn(const std::string& name, const std::string& pin);
    void LogOut();
    // From Timer1: a look at the clock, cheap enough for every tick.
    void WatchIdleUser();

private:
    bool LogInFor(MenuItem item);
    void GuardedActionEnded(MenuItem item);
    void ShowLogin();
    void ShowUsers();
    void UserChanged();
    void ToggleRemoteAssistance();

    Ui& ui_;
    MainWindowModel& mainWindow_;
    const MenuOperations& menus_;
    WallClock clock_;
    RemoteTechnician& remote_;
    RecorderUserDatabase userDatabase_;
    AccessControl access_;
    // A guarded entry is running: its minutes do not count as idle.
    bool guardedActionRunning_ = false;
};

}  // namespace ortavel
