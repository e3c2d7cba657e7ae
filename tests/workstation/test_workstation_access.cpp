// Users and levels at the workstation: the menu dispatch asking for a user of the level an
// entry needs, the action recorded under the user's name (also when it throws), a user of too
// low a level told so, "Esci utente" and the status bar following who is logged in, and the
// idle logout that a long guarded view does not cut short. With no users nothing changes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "access/login_view_model.h"
#include "access/user_store.h"
#include "access/users_view_model.h"
#include "base/text.h"
#include "lotdb/lot_database.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

class WorkstationAccessTest : public ::testing::Test {
protected:
    // The settings are written in the constructor, so they exist before AddUsers opens the lot
    // database in the same folder.
    WorkstationAccessTest()
    {
        folder.Write("ov7.ini", testing::LoopbackSettings((folder / "no-port").string()));
    }

    // Users are written straight into the database before any workstation starts: Mario at tecnico
    // level with PIN 1111, and Anna at capoturno level with PIN 2222.
    void AddUsers()
    {
        LotDatabase database(folder.Path());
        UserStore users(database.Sqlite());
        users.Add("Mario", UserLevel::Tecnico, "1111", now);
        users.Add("Anna", UserLevel::Capoturno, "2222", now);
    }

    std::unique_ptr<Workstation> Start()
    {
        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        setup.LockFile = folder / "ortavel.lock";
        // The clock captures this, so Advance moves the time the workstation reads.
        setup.Clock = [this] { return now; };
        auto workstation = std::make_unique<Workstation>(ui, setup);
        workstation->FormShow();
        ui.Shown.clear();
        return workstation;
    }

    void Advance(int minutes) { now.minute += minutes; }

    // A script for the login view: each user and PIN tried in turn, the view's answer to each.
    void LogInThroughView(std::vector<std::pair<std::string, std::string>> tries,
                          std::vector<std::string>* messages = nullptr)
    {
        // The attempts are tried in order until one confirms, which returns true. Each refusal's
        // message is collected when messages is given. If none confirms, it returns false and the
        // login is cancelled. The messages vector must outlive the view that runs the script.
        ui.ViewScripts.push_back([tries, messages](ModalView& view) {
            auto& login = dynamic_cast<LoginViewModel&>(view);
            for (const auto& [name, pin] : tries) {
                login.Type(kLoginUserComponent, name);
                login.Type(kLoginPinComponent, pin);
                if (login.Press(kLoginButton) == PressOutcome::Confirms) {
                    return true;
                }
                if (messages != nullptr) {
                    messages->push_back(login.Message());
                }
            }
            return false;
        });
    }

    std::vector<std::string> AccessEvents(Workstation& workstation)
    {
        std::vector<std::string> texts;
        EventFilter filter;
        filter.Kind = EventKind::Access;
        for (const StoredEvent& event : workstation.Databases().ReadEvents(filter)) {
            // ReadEvents yields the newest events first, and inserting each at the front reverses
            // that order.
            texts.insert(texts.begin(), event.Text);  // oldest first
        }
        return texts;
    }

    TempFolder folder;
    ScriptedUi ui;
    LocalDateTime now{2026, 12, 12, 15, 30, 0};
};

// With no users, guarded entries run directly. InstallazioneCalibratrice only shows its own
// warning question.
TEST_F(WorkstationAccessTest, WithoutUsersEveryEntryRunsAndNothingIsAsked)
{
    auto workstation = Start();
    workstation->Session().RunMenu(MenuItem::ServizioEventi);
    workstation->Session().RunMenu(MenuItem::InstallazioneCalibratrice);
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_EQ(ui.Shown[0], "VIEW Eventi");
    EXPECT_TRUE(ui.Shown[1].starts_with("ASK Attenzione!")) << ui.Shown[1];
    EXPECT_FALSE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioEsciUtente));
    EXPECT_TRUE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioAccedi));
    EXPECT_TRUE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioUtenti));
    EXPECT_TRUE(AccessEvents(*workstation).empty());
}

TEST_F(WorkstationAccessTest, TheFirstUserMadeInUtentiSwitchesTheLevelsOnLoggedIn)
{
    auto workstation = Start();
    // Pressing the new-user button returns Done, leaving the view open. Returning false then
    // closes it, and the first user is logged in at once.
    ui.ViewScripts.push_back([](ModalView& view) {
        view.Type(kUserNameComponent, "Mario");
        view.Type(kUserLevelComponent, "tecnico");
        view.Type(kUserPinComponent, "1111");
        view.Type(kUserPinAgainComponent, "1111");
        EXPECT_EQ(dynamic_cast<LiveView&>(view).Press(kNewUserButton), PressOutcome::Done);
        return false;
    });
    workstation->Session().RunMenu(MenuItem::ServizioUtenti);
    workstation->Session().RunMenu(MenuItem::ServizioEventi);
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"VIEW Utenti", "USER Mario (tecnico)", "VIEW Eventi"}));
    EXPECT_TRUE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioEsciUtente));
}

TEST_F(WorkstationAccessTest, AGuardedEntryRunsOnceAUserOfItsLevelLogsInAndIsRecordedByName)
{
    AddUsers();
    auto workstation = Start();

    // Cancelled: the entry does not run.
    workstation->Session().RunMenu(MenuItem::ServizioEventi);
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"VIEW Accedi"}));

    ui.Shown.clear();
    std::vector<std::string> messages;
    // The first attempt has a wrong PIN and leaves 4 of 5 tries. The name typed in lower case
    // still matches, and the events use the stored "Mario".
    LogInThroughView({{"mario", "1112"}, {"mario", "1111"}}, &messages);
    workstation->Session().RunMenu(MenuItem::ServizioEventi);
    EXPECT_EQ(messages, (std::vector<std::string>{"PIN errato: ancora 4 tentativi"}));
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"VIEW Accedi", "USER Mario (tecnico)", "VIEW Eventi"}));
    EXPECT_TRUE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioEsciUtente));

    // Logged in: nothing more is asked, and the operator's entries are not recorded.
    ui.Shown.clear();
    workstation->Session().RunMenu(MenuItem::ServizioEventi);
    workstation->Session().RunMenu(MenuItem::ServizioAllarmi);
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"VIEW Eventi", "VIEW Allarmi"}));

    workstation->Session().RunMenu(MenuItem::ServizioEsciUtente);
    EXPECT_EQ(ui.Shown.back(), "USER ");
    EXPECT_FALSE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioEsciUtente));
    // Events come oldest first: the refusal (1 of 5), the login, the guarded entry once after
    // login and once while logged in, then the logout.
    EXPECT_EQ(
        AccessEvents(*workstation),
        (std::vector<std::string>{"Accesso rifiutato: Mario, PIN errato (1 di 5)",
                                  "Accesso: Mario (tecnico)", "Mario (tecnico): Servizio/Eventi",
                                  "Mario (tecnico): Servizio/Eventi", "Uscita: Mario"}));
}

TEST_F(WorkstationAccessTest, AUserOfTooLowALevelIsToldAndTheViewWaitsForOneOfTheLevel)
{
    AddUsers();
    auto workstation = Start();
    // LogIn logs in directly, without the view, and reports the access and the new status.
    workstation->Session().LogIn("Anna", "2222");
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"INFO Accesso: Anna (capoturno)",
                                                  "USER Anna (capoturno)"}));

    ui.Shown.clear();
    std::vector<std::string> messages;
    // Anna is already logged in but below the level needed. The view tells her so and waits until
    // Mario, who is tecnico, logs in.
    LogInThroughView({{"Anna", "2222"}, {"Mario", "1111"}}, &messages);
    workstation->Session().RunMenu(MenuItem::InstallazioneCalibratrice);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Questa voce richiede un utente di livello tecnico."}));
    ASSERT_GE(ui.Shown.size(), 3u);
    EXPECT_EQ(ui.Shown[0], "WARNING Questa voce richiede un utente di livello tecnico.");
    EXPECT_EQ(ui.Shown[1], "VIEW Accedi");
    EXPECT_EQ(ui.Shown[2], "USER Mario (tecnico)");

    // Mario had no failures before this one, so a wrong PIN leaves 4 tries.
    workstation->Session().LogIn("Mario", "9999");
    EXPECT_EQ(ui.Shown.back(), "WARNING PIN errato: ancora 4 tentativi");
}

TEST_F(WorkstationAccessTest, IdleMinutesLogOutCountedFromTheEndOfTheGuardedEntry)
{
    AddUsers();
    auto workstation = Start();
    LogInThroughView({{"Mario", "1111"}});
    // A long look at the events: its minutes are not idle.
    ui.ViewScripts.push_back([&](ModalView&) {
        Advance(kIdleLogoutMinutes + 2);
        workstation->Watch().Timer1Timer();
        EXPECT_TRUE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioEsciUtente));
        return false;
    });
    workstation->Session().RunMenu(MenuItem::ServizioEventi);

    // Counting from the view's end, limit - 1 minutes keeps the user logged in. Two more, limit +
    // 1 in all, log the user out.
    Advance(kIdleLogoutMinutes - 1);
    workstation->Watch().Timer1Timer();
    EXPECT_EQ(ui.Shown.back(), "VIEW Eventi");
    Advance(2);
    workstation->Watch().Timer1Timer();
    EXPECT_EQ(ui.Shown.back(), "USER ");
    EXPECT_FALSE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioEsciUtente));
    EXPECT_EQ(AccessEvents(*workstation).back(), "Uscita per inattività: Mario");
}

TEST_F(WorkstationAccessTest, AGuardedEntryThatThrowsIsStillTheUsersAction)
{
    AddUsers();
    auto workstation = Start();
    LogInThroughView({{"Mario", "1111"}});
    // The view throws: the exception leaves RunMenu, yet the entry is still recorded under Mario's
    // name.
    ui.ViewScripts.push_back([](ModalView&) -> bool { throw std::runtime_error("guasto"); });
    EXPECT_THROW(workstation->Session().RunMenu(MenuItem::ServizioEventi), std::runtime_error);
    EXPECT_EQ(AccessEvents(*workstation).back(), "Mario (tecnico): Servizio/Eventi");

    // Its end counts: the idle minutes run again from there.
    Advance(kIdleLogoutMinutes + 1);
    workstation->Watch().Timer1Timer();
    EXPECT_EQ(ui.Shown.back(), "USER ");
}

}  // namespace
}  // namespace ortavel
