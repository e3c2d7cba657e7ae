// Who is logged in: logins and their refusals, the lock after five wrong PINs, the idle logout,
// what each level may open, the levels off without users or without a database, and the events
// that name the user.
#include "access/access_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "lotdb/lot_database.h"
#include "support/folder_users.h"
#include "support/recording_events.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace literals;
using ::testing::ElementsAre;
using testing::FolderUsers;
using ::testing::IsEmpty;

// Three users, one of each level, in the user database of a fresh folder, with a clock the tests
// move by hand through Advance.
class AccessControlTest : public ::testing::Test {
protected:
    AccessControlTest()
    {
        // Members are built before this body runs, so access already exists on an empty store
        // here; it still sees these three users, because it reads the store as it stands at each
        // call.
        UserStore users(*source.UserDatabase());
        users.Add("Mario", UserLevel::Tecnico, "1111", now);
        users.Add("Anna", UserLevel::Capoturno, "2222", now);
        users.Add("Ugo", UserLevel::Operatore, "3333", now);
    }

    void Advance(int seconds)
    {
        // Seconds become fractional minutes, so Advance(59) from 10:30:05 lands on 10:31:04.
        now = DateTimeFromMinutes(MinutesSinceEpoch(now) + seconds / 60.0);
    }

    testing::TempFolder folder;
    FolderUsers source{folder.Path()};
    // The one-minute lock in the tests below therefore ends at 10:31:05.
    LocalDateTime now{.year = 2024, .month = 5, .day = 6, .hour = 10, .minute = 30, .second = 5};
    testing::RecordingEvents events;
    // The clock captures this, so every Advance moves the time access reads as well; now and
    // events must be declared above access so that they are built first.
    AccessControl access{source, [this] { return now; }, events};
};

TEST_F(AccessControlTest, ARightPinLogsInAndAWrongOneIsRefused)
{
    EXPECT_TRUE(access.LevelsOn());
    EXPECT_EQ(access.StatusText(), "");

    // Names match whatever their case, and a wrong PIN counts as attempt 1 of 5, leaving 4.
    const LoginOutcome wrong = access.Login("mario", "1112");
    EXPECT_FALSE(wrong.Accepted);
    EXPECT_EQ(wrong.Text, "PIN errato: ancora 4 tentativi");
    // An unknown name is refused without a PIN count.
    EXPECT_EQ(access.Login("Maria", "1111").Text, "Utente sconosciuto");
    EXPECT_EQ(access.Current(), std::nullopt);

    // A leading space and upper case still find Mario; the status shows the stored spelling and
    // the level.
    const LoginOutcome right = access.Login(" MARIO", "1111");
    EXPECT_TRUE(right.Accepted);
    EXPECT_EQ(access.StatusText(), "Mario (tecnico)");
    access.Logout();
    EXPECT_EQ(access.StatusText(), "");

    // Each event line is the category, the severity and the text, and the refusals are recorded
    // alongside the logins and logouts.
    EXPECT_THAT(events.Lines,
                ElementsAre("accesso avviso Accesso rifiutato: Mario, PIN errato (1 di 5)",
                            "accesso avviso Accesso rifiutato: Maria, utente sconosciuto",
                            "accesso info Accesso: Mario (tecnico)", "accesso info Uscita: Mario"));
}

TEST_F(AccessControlTest, FiveWrongPinsLockForAMinuteEvenAcrossARestart)
{
    // The clock stands still, and the message counts down 5 − attempt, in the singular at 1.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(access.Login("Anna", "9999").Text,
                  attempt == 4
                      ? "PIN errato: ancora 1 tentativo"
                      : "PIN errato: ancora " + std::to_string(5 - attempt) + " tentativi");
    }
    // The fifth wrong PIN locks the user until 10:30:05 plus one minute.
    EXPECT_EQ(access.Login("Anna", "9999").Text, "Utente bloccato fino alle 10:31:05");
    EXPECT_THAT(events.Lines[4], "accesso avviso Accesso rifiutato: Anna, PIN errato (5 di 5)");
    EXPECT_EQ(events.Lines[5], "accesso avviso Utente bloccato per un minuto: Anna");

    // A new program on the same file: the right PIN is refused until the minute is over.
    AccessControl restarted(
        source, [this] { return now; }, events);
    // 10:31:04 is still inside the lock. The second AccessControl learns of the lock only from the
    // database it shares with the first, so the lock outlives a restart.
    Advance(59);
    const LoginOutcome locked = restarted.Login("Anna", "2222");
    EXPECT_FALSE(locked.Accepted);
    EXPECT_EQ(locked.Text, "Utente bloccato fino alle 10:31:05");
    EXPECT_EQ(events.Lines.back(),
              "accesso avviso Accesso rifiutato: Anna, bloccato fino alle 10:31:05");

    // At 10:31:05 exactly, the lock is over.
    Advance(1);
    EXPECT_TRUE(restarted.Login("Anna", "2222").Accepted);
    // The count starts afresh after the lock and after a right PIN.
    restarted.Logout();
    // After the lock and a right PIN, the next wrong PIN again leaves 4.
    EXPECT_EQ(restarted.Login("Anna", "9999").Text, "PIN errato: ancora 4 tentativi");
}

TEST_F(AccessControlTest, FiveIdleMinutesLogOutCountedFromTheLastAction)
{
    ASSERT_TRUE(access.Login("Mario", "1111").Accepted);
    // 4:59 idle is not yet five minutes.
    Advance(4 * 60 + 59);
    EXPECT_FALSE(access.Tick());
    access.RecordAction(MenuItem::InstallazioneCalibratrice);
    // A long calibration: the idle minutes count from its end.
    Advance(20 * 60);
    // The idle count restarts here and not at RecordAction, which is why the workstation stops
    // ticking while a guarded action runs.
    access.ActionDone();
    Advance(4 * 60 + 59);
    EXPECT_FALSE(access.Tick());
    Advance(1);
    // Exactly five minutes after ActionDone, Tick logs the user out and returns true.
    EXPECT_TRUE(access.Tick());
    EXPECT_EQ(access.Current(), std::nullopt);
    // Tick is true only on the tick that changes the user, so the caller refreshes the display
    // once.
    EXPECT_FALSE(access.Tick());
    EXPECT_THAT(events.Lines,
                ElementsAre("accesso info Accesso: Mario (tecnico)",
                            "accesso info Mario (tecnico): Servizio/Installazione/Calibratrice",
                            "accesso info " + "Uscita per inattività: Mario"_cp));
}

TEST_F(AccessControlTest, EachLevelOpensItsEntries)
{
    using enum MenuItem;
    // The expected Allows results for one row; a null Name means nobody is logged in.
    struct Case {
        const char* Name;
        const char* Pin;
        bool Lots, Deletion, Service, Alarms;
    };
    // The rows run in order with no logout between them, so each Login replaces the user of the
    // row before.
    const Case cases[] = {
        {nullptr, nullptr, true, false, false, true},
        {"Ugo", "3333", true, false, false, true},
        {"Anna", "2222", true, true, false, true},
        {"Mario", "1111", true, true, true, true},
    };
    for (const Case& c : cases) {
        if (c.Name) {
            ASSERT_TRUE(access.Login(c.Name, c.Pin).Accepted) << c.Name;
        }
        const std::string who = c.Name ? c.Name : "nessuno";
        EXPECT_EQ(access.Allows(BolleNuova), c.Lots) << who;
        EXPECT_EQ(access.Allows(BolleCancella), c.Deletion) << who;
        EXPECT_EQ(access.Allows(AssistenzaPesoResetCentralina), c.Service) << who;
        EXPECT_EQ(access.Allows(ServizioAllarmi), c.Alarms) << who;
        // The login entry is open to everyone, so a login can always be reached.
        EXPECT_EQ(access.Allows(ServizioAccedi), true) << who;
    }
    EXPECT_TRUE(AccessControl::Guarded(ServizioUtenti));
    // Logging out never asks for a login.
    EXPECT_FALSE(AccessControl::Guarded(ServizioEsciUtente));
}

TEST_F(AccessControlTest, OnlyATecnicoManagesUsersAndEachChangeIsAnEvent)
{
    ASSERT_TRUE(access.Login("Anna", "2222").Accepted);
    // A capoturno can neither add users nor list them.
    EXPECT_THROW(access.AddUser("Bruno", UserLevel::Operatore, "4444"), UserError);
    EXPECT_THROW(access.Users(), UserError);

    ASSERT_TRUE(access.Login("Mario", "1111").Accepted);
    // Only the events of the changes below are compared.
    events.Lines.clear();
    access.AddUser("Bruno", UserLevel::Operatore, "4444");
    access.ChangeLevel("bruno", UserLevel::Capoturno);
    access.ChangePin("Bruno", "5555");
    access.RemoveUser("Bruno");
    // Removing Mario, the user logged in and at this point the only tecnico, throws UserError and
    // leaves no event.
    EXPECT_THROW(access.RemoveUser("Mario"), UserError);
    // Lowering oneself takes effect at once.
    access.ChangeLevel("Anna", UserLevel::Tecnico);
    // Anna is made tecnico before Mario lowers himself.
    access.ChangeLevel("Mario", UserLevel::Capoturno);
    EXPECT_EQ(access.StatusText(), "Mario (capoturno)");
    // The lower level applies at once: Mario may no longer manage users.
    EXPECT_FALSE(access.Allows(MenuItem::ServizioUtenti));
    EXPECT_THAT(events.Lines,
                ElementsAre("accesso info Utente aggiunto: Bruno (operatore) da Mario",
                            "accesso info Utente modificato: Bruno (capoturno) da Mario",
                            "accesso info Utente modificato: Bruno, nuovo PIN da Mario",
                            "accesso info Utente rimosso: Bruno (capoturno) da Mario",
                            "accesso info Utente modificato: Anna (tecnico) da Mario",
                            "accesso info Utente modificato: Mario (capoturno) da Mario"));
}

TEST(AccessControlOff, WithoutUsersOrWithoutADatabaseEveryEntryIsOpen)
{
    testing::TempFolder folder;
    FolderUsers source(folder.Path());
    testing::RecordingEvents events;
    // An empty folder and the real clock: with no users, the levels are off and every entry is
    // open.
    AccessControl access(source, LocalNow, events);
    EXPECT_FALSE(access.LevelsOn());
    EXPECT_TRUE(access.Allows(MenuItem::AssistenzaPesoResetCentralina));
    EXPECT_TRUE(access.Allows(MenuItem::BolleAzzeramento));

    // The first user, added with nobody logged in, switches the levels on; removing the last
    // one switches them off again.
    access.AddUser("Mario", UserLevel::Tecnico, "1111");
    EXPECT_TRUE(access.LevelsOn());
    EXPECT_FALSE(access.Allows(MenuItem::AssistenzaPesoResetCentralina));
    ASSERT_TRUE(access.Login("Mario", "1111").Accepted);
    // Removing the user logged in also logs them out.
    access.RemoveUser("Mario");
    EXPECT_FALSE(access.LevelsOn());
    EXPECT_EQ(access.Current(), std::nullopt);
    EXPECT_TRUE(access.Allows(MenuItem::AssistenzaPesoResetCentralina));

    // A user added by another connection (the command line) counts at once.
    UserStore(*source.UserDatabase()).Add("Anna", UserLevel::Tecnico, "2222", LocalNow());
    // With Anna in the store the levels are on again, and nobody is logged in to open the events.
    EXPECT_FALSE(access.Allows(MenuItem::ServizioEventi));

    // Without the database, the levels are off and every entry is open, but a login finds no one,
    // an addition throws LotDatabaseError, and the refusal is still recorded as an event.
    source.Close();
    EXPECT_FALSE(access.LevelsOn());
    EXPECT_TRUE(access.Allows(MenuItem::ServizioEventi));
    EXPECT_EQ(access.Login("Anna", "2222").Text, "Utente sconosciuto");
    EXPECT_THROW(access.AddUser("Ugo", UserLevel::Tecnico, "3333"), LotDatabaseError);
    EXPECT_THAT(events.Lines,
                ElementsAre("accesso info Utente aggiunto: Mario (tecnico)",
                            "accesso info Accesso: Mario (tecnico)",
                            "accesso info Utente rimosso: Mario (tecnico) da Mario",
                            "accesso avviso Accesso rifiutato: Anna, utente sconosciuto"));
}

}  // namespace
}  // namespace ortavel
