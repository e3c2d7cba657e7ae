// The "users" table: names unique whatever their case, the tecnico who must remain, the PIN
// never written in clear.
#include "access/user_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "access/pin_hash.h"
#include "base/text.h"
#include "lotdb/lot_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The seconds are left at zero.
constexpr LocalDateTime kNow{.year = 2024, .month = 5, .day = 6, .hour = 10, .minute = 30};

// Returns the message of a UserError, or "(accepted)" when the request returns normally. Any other
// exception passes through.
std::string Refusal(const std::function<void()>& request)
{
    try {
        request();
    } catch (const UserError& error) {
        return error.what();
    }
    return "(accepted)";
}

// Each test gets a new lot database in its own folder, with an empty users table.
class UserStoreTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    LotDatabase db{folder.Path()};
    UserStore users{db.Sqlite()};
};

TEST_F(UserStoreTest, NamesAreCheckedAndUniqueWhateverTheirCase)
{
    // An empty table takes only a tecnico as its first user.
    EXPECT_EQ(Refusal([&] { users.Add("Mario", UserLevel::Capoturno, "1234", kNow); }),
              "Il primo utente deve essere un tecnico");
    // Add returns the name as it was stored, with the surrounding spaces trimmed.
    EXPECT_EQ(users.Add("  Mario ", UserLevel::Tecnico, "1234", kNow), "Mario");
    users.Add("Nicolò"_cp, UserLevel::Operatore, "1234", kNow);

    // The duplicate is found regardless of case, and the message gives the stored spelling rather
    // than the one typed.
    EXPECT_EQ(Refusal([&] { users.Add("MARIO", UserLevel::Operatore, "1234", kNow); }),
              "Esiste già un utente Mario"_cp);
    // Case is also ignored for letters outside ASCII.
    EXPECT_EQ(Refusal([&] { users.Add("NICOLÒ"_cp, UserLevel::Operatore, "1234", kNow); }),
              "Esiste già un utente Nicolò"_cp);
    EXPECT_EQ(Refusal([&] { users.Add("  ", UserLevel::Operatore, "1234", kNow); }),
              "Manca il nome dell'utente");
    // Twenty-one characters are refused, while the twenty accepted below are the most a name can
    // have.
    EXPECT_EQ(Refusal([&] { users.Add(std::string(21, 'a'), UserLevel::Operatore, "1234", kNow); }),
              "Il nome dell'utente può avere al massimo 20 caratteri"_cp);
    EXPECT_EQ(Refusal([&] { users.Add("a\tb", UserLevel::Operatore, "1234", kNow); }),
              "Il nome dell'utente contiene caratteri non ammessi");
    EXPECT_EQ(Refusal([&] { users.Add("Anna", UserLevel::Operatore, "12", kNow); }),
              "Il PIN deve avere da 4 a 8 cifre");
    users.Add(std::string(20, 'z'), UserLevel::Operatore, "1234", kNow);

    // Three users: Mario, Nicolò and the twenty z's. Every refused Add left the table as it was.
    EXPECT_EQ(users.Count(), 3);
    // Find ignores case and returns the name as it was stored.
    EXPECT_EQ(users.Find("mario")->User.Name, "Mario");
    EXPECT_EQ(users.Find("nicolÒ"_cp)->User.Level, UserLevel::Operatore);
    EXPECT_EQ(users.Find("Maria"), std::nullopt);
}

TEST_F(UserStoreTest, TheLastTecnicoStaysWhileOthersRemain)
{
    users.Add("Mario", UserLevel::Tecnico, "1234", kNow);
    users.Add("Anna", UserLevel::Capoturno, "1234", kNow);
    // Removing or demoting the only tecnico is refused while other users remain.
    EXPECT_EQ(Refusal([&] { users.Remove("mario"); }), "Deve restare almeno un tecnico");
    EXPECT_EQ(Refusal([&] { users.ChangeLevel("Mario", UserLevel::Capoturno); }),
              "Deve restare almeno un tecnico");

    // Anna has to become a tecnico first. Only then can Mario be demoted.
    users.ChangeLevel("anna", UserLevel::Tecnico);
    users.ChangeLevel("Mario", UserLevel::Operatore);
    // The list comes sorted by name, and an empty lock text means the user is not locked.
    EXPECT_THAT(users.List(), ElementsAre(UserRecord{"Anna", UserLevel::Tecnico, ""},
                                          UserRecord{"Mario", UserLevel::Operatore, ""}));

    users.Remove("Mario");
    // The last user of all may go: the levels are off again.
    EXPECT_EQ(Refusal([&] { users.ChangeLevel("Anna", UserLevel::Operatore); }),
              "Deve restare almeno un tecnico");
    // Anna is the only user left, so she can be removed even though she is the last tecnico.
    users.Remove("Anna");
    EXPECT_EQ(users.Count(), 0);
    // Removing a user who is not there names that user in the message.
    EXPECT_EQ(Refusal([&] { users.Remove("Anna"); }), "Utente sconosciuto: Anna");
}

TEST_F(UserStoreTest, ANewPinReplacesTheOldAndLiftsTheLock)
{
    users.Add("Mario", UserLevel::Tecnico, "1234", kNow);
    // Sets the failure count to 0 and a lock end, so that ChangePin can be seen to clear the lock.
    users.SetFailures("Mario", 0, "2024-05-06 10:31:00");
    // The name is matched regardless of case, and a five-digit PIN is within the four-to-eight
    // range.
    users.ChangePin("MARIO", "98765");
    const auto mario = users.Find("Mario");
    EXPECT_TRUE(PinMatches(mario->PinHash, "98765"));
    EXPECT_FALSE(PinMatches(mario->PinHash, "1234"));
    EXPECT_EQ(mario->User.LockedUntil, "");
}

TEST(UserStoreFile, HoldsNoPinInClear)
{
    testing::TempFolder folder;
    {
        // Both the database and the store are closed at the end of this block.
        LotDatabase db(folder.Path());
        UserStore users(db.Sqlite());
        users.Add("Mario", UserLevel::Tecnico, "73915824", kNow);
        users.ChangePin("Mario", "46280517");
        EXPECT_TRUE(PinMatches(users.Find("Mario")->PinHash, "46280517"));
        // Read while open, so that the write-ahead log still holds what was written.
        const std::string bytes = folder.Read("lotti.db") + folder.Read("lotti.db-wal");
        EXPECT_THAT(bytes, HasSubstr("Mario"));
        EXPECT_EQ(bytes.find("73915824"), std::string::npos);
        EXPECT_EQ(bytes.find("46280517"), std::string::npos);
    }
    // Once the database is closed, only the main file is read, and it must still hold the name but
    // neither PIN.
    const std::string bytes = folder.Read("lotti.db");
    EXPECT_THAT(bytes, HasSubstr("Mario"));
    EXPECT_EQ(bytes.find("73915824"), std::string::npos);
    EXPECT_EQ(bytes.find("46280517"), std::string::npos);
}

}  // namespace
}  // namespace ortavel
