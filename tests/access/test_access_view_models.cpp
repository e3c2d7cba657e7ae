// The login and "Utenti" views' rules without their windows: a refusal that stays in the view
// with the PIN cleared, a user of too low a level for the entry, the first user made from an
// empty list, the PIN typed twice, the lock shown while it holds, and removal only on Yes.
#include <gtest/gtest.h>

#include "access/access_control.h"
#include "access/login_view_model.h"
#include "access/users_view_model.h"
#include "lotdb/lot_database.h"
#include "support/folder_users.h"
#include "support/recording_events.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::FolderUsers;

// Each test gets a fresh temporary folder of users. AccessControl reads the time through a lambda
// that returns now, so changing now in a test moves the clock for both the access control and the
// view models. The members are built in declaration order, so folder, source and events must come
// before access.
class AccessViewModelTest : public ::testing::Test {
protected:
    // Writes straight into the user table, without going through AccessControl. Mario comes first
    // as a tecnico because the store refuses a first user of any other level.
    void AddUsers()
    {
        UserStore users(*source.UserDatabase());
        users.Add("Mario", UserLevel::Tecnico, "1111", now);
        users.Add("Anna", UserLevel::Capoturno, "2222", now);
    }

    // Only fills the four form fields, in the order name, level, PIN and PIN again. Nothing is
    // pressed.
    static void TypeNewUser(UsersViewModel& users, std::string_view name, std::string_view level,
                            std::string_view pin, std::string_view again)
    {
        users.Type(kUserNameComponent, name);
        users.Type(kUserLevelComponent, level);
        users.Type(kUserPinComponent, pin);
        users.Type(kUserPinAgainComponent, again);
    }

    // Joins each field's component and text with a space, so row 1 with no lock reads "Riga1 Mario
    // | tecnico | ".
    static std::vector<std::string> Texts(const UsersViewModel& users)
    {
        std::vector<std::string> texts;
        for (const ViewField& field : users.Fields()) {
            texts.push_back(field.Component + " " + field.Text);
        }
        return texts;
    }

    testing::TempFolder folder;
    FolderUsers source{folder.Path()};
    // The lock shown later ends at 10:31:05, one minute after this time.
    LocalDateTime now{.year = 2024, .month = 5, .day = 6, .hour = 10, .minute = 30, .second = 5};
    testing::RecordingEvents events;
    testing::ScriptedUi ui;
    AccessControl access{source, [this] { return now; }, events};
};

TEST_F(AccessViewModelTest, ALoginRefusedStaysInTheViewWithThePinCleared)
{
    AddUsers();
    LoginViewModel login(access, UserLevel::Tecnico);
    login.Type(kLoginUserComponent, "Mario");
    login.Type(kLoginPinComponent, "1234");
    // The PIN field shows one asterisk for each digit typed.
    EXPECT_EQ(login.Fields()[1].Text, "****");
    // A refused login still returns Done rather than Confirms, so the view stays open.
    EXPECT_EQ(login.Press(kLoginButton), PressOutcome::Done);
    EXPECT_EQ(login.Message(), "PIN errato: ancora 4 tentativi");
    // Only the PIN is cleared. The name stays, so the user can simply type the PIN again.
    EXPECT_EQ(login.Pin(), "");
    EXPECT_EQ(login.UserName(), "Mario");

    // A capoturno is in, but the entry needs a tecnico: the view stays.
    login.Type(kLoginUserComponent, "Anna");
    login.Type(kLoginPinComponent, "2222");
    // Anna's PIN is right and she is logged in, as the status text shows, but this entry needs a
    // tecnico, so the view does not close.
    EXPECT_EQ(login.Press(kLoginButton), PressOutcome::Done);
    EXPECT_EQ(login.Message(), "Questa voce richiede un utente di livello tecnico.");
    EXPECT_EQ(access.StatusText(), "Anna (capoturno)");

    login.Type(kLoginUserComponent, "Mario");
    login.Type(kLoginPinComponent, "1111");
    EXPECT_EQ(login.Press(kLoginButton), PressOutcome::Confirms);
    EXPECT_EQ(login.Message(), "");
    // The login view has no Annulla button. Typing into a component the view lacks returns false.
    EXPECT_EQ(login.Press("Annulla"), PressOutcome::NoSuchButton);
    EXPECT_FALSE(login.Type("Livello", "tecnico"));

    // Opened from the menu, any user closes it.
    LoginViewModel anyUser(access, std::nullopt);
    // The name is matched without regard to case, and with no level required any user closes the
    // view.
    anyUser.Type(kLoginUserComponent, "anna");
    anyUser.Type(kLoginPinComponent, "2222");
    EXPECT_EQ(anyUser.Press(kLoginButton), PressOutcome::Confirms);
}

TEST_F(AccessViewModelTest, TheFirstUserIsMadeFromAnEmptyListAndTheFieldsAreCheckedFirst)
{
    UsersViewModel users(access, ui, [this] { return now; });
    EXPECT_TRUE(users.Rows().empty());
    // -1 means that no row is selected.
    EXPECT_EQ(users.Selected(), -1);
    // Changing a PIN with no row selected is refused with an error.
    EXPECT_THROW(users.Press(kChangePinButton), UserError);

    const struct {
        const char* Level;
        const char* Pin;
        const char* Again;
        const char* Error;
    } refused[] = {
        {"tecnico", "1111", "1112", "I due PIN sono diversi"},
        {"capo", "1111", "1111", "Livello sconosciuto: scegliere operatore, capoturno o tecnico"},
        {"tecnico", "11", "11", "Il PIN deve avere da 4 a 8 cifre"},
    };
    // Each case breaks exactly one rule. The press must throw with that exact message and leave
    // the list still empty.
    for (const auto& each : refused) {
        TypeNewUser(users, "Mario", each.Level, each.Pin, each.Again);
        try {
            users.Press(kNewUserButton);
            // Reached only when the press did not throw.
            ADD_FAILURE() << each.Error;
        } catch (const UserError& error) {
            EXPECT_EQ(std::string(error.what()), each.Error);
        }
        EXPECT_TRUE(users.Rows().empty()) << each.Error;
    }

    TypeNewUser(users, "Mario", "tecnico", "1111", "1111");
    EXPECT_EQ(users.Press(kNewUserButton), PressOutcome::Done);
    // Making the first user turns the levels on and logs that user in.
    EXPECT_TRUE(access.LevelsOn());
    EXPECT_EQ(access.StatusText(), "Mario (tecnico)");
    EXPECT_EQ(Texts(users), (std::vector<std::string>{"Riga1 Mario | tecnico | "}));
}

TEST_F(AccessViewModelTest, ATecnicoManagesTheUsersAndSeesWhoIsLocked)
{
    AddUsers();
    ASSERT_TRUE(access.Login("Mario", "1111").Accepted);
    // kMaxWrongPins wrong PINs in a row lock Anna.
    for (int attempt = 0; attempt < kMaxWrongPins; ++attempt) {
        access.Login("Anna", "0000");
    }
    ASSERT_TRUE(access.Login("Mario", "1111").Accepted);
    UsersViewModel users(access, ui, [this] { return now; });
    // The rows are sorted by name, and Anna's row shows her lock until 10:31:05.
    EXPECT_EQ(Texts(users),
              (std::vector<std::string>{"Riga1 Anna | capoturno | bloccato fino alle 10:31:05",
                                        "Riga2 Mario | tecnico | "}));

    // A new one is selected once added; a new PIN for Anna unlocks her.
    TypeNewUser(users, "  Bruno", "operatore", "4444", "4444");
    users.Press(kNewUserButton);
    EXPECT_EQ(users.Selected(), 1);
    // The text typed into the rows is one-based, so "1" selects Anna, while Selected() counts from
    // zero.
    users.Type(kUserRowsComponent, "1");
    users.Type(kUserPinComponent, "5555");
    users.Type(kUserPinAgainComponent, "5555");
    users.Press(kChangePinButton);
    // The level text is accepted regardless of case.
    users.Type(kUserLevelComponent, "Tecnico");
    users.Press(kChangeLevelButton);
    EXPECT_EQ(Texts(users),
              (std::vector<std::string>{"Riga1 Anna | tecnico | ", "Riga2 Bruno | operatore | ",
                                        "Riga3 Mario | tecnico | "}));

    // Removal asks, No by default; No keeps the user.
    users.Select(1);
    // No answer is queued, so the question counts as no and all three rows remain.
    users.Press(kRemoveUserButton);
    EXPECT_EQ(ui.Shown.back(), "ASK Eliminare l'utente Bruno?");
    EXPECT_EQ(ui.AskDefaults.back(), DefaultAnswer::No);
    EXPECT_EQ(users.Rows().size(), 3u);
    ui.Answers.push_back(true);
    users.Press(kRemoveUserButton);
    ASSERT_EQ(users.Rows().size(), 2u);
    EXPECT_EQ(users.Rows()[1].Name, "Mario");
    // With Bruno removed, the selection stays at index 1, which now holds Mario.
    EXPECT_EQ(users.Selected(), 1);
}

TEST_F(AccessViewModelTest, ALockOverShowsNothing)
{
    AddUsers();
    for (int attempt = 0; attempt < kMaxWrongPins; ++attempt) {
        access.Login("Anna", "0000");
    }
    ASSERT_TRUE(access.Login("Mario", "1111").Accepted);
    // At 10:32:05 the lock that ended at 10:31:05 is over, so Anna's state is empty.
    now.minute += 2;
    UsersViewModel users(access, ui, [this] { return now; });
    EXPECT_EQ(users.Rows()[0].State, "");
}

}  // namespace
}  // namespace ortavel
