// "ortavel --aggiungi-utente": the answers piped in, the user and its event in the folder's
// lot database, even while a workstation runs on the folder; a refused answer ends with code 1
// and adds nobody.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/pin_hash.h"
#include "access/user_store.h"
#include "headless_fixture.h"
#include "lotdb/event_store.h"
#include "lotdb/lot_database.h"

namespace ortavel {
namespace {

using testing::ChildProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kPatience;
using testing::TempFolder;

class AddUserCommand : public testing::HeadlessFixture {
protected:
    // The command with its answers on standard input and a display that cannot be opened.
    std::string Run(std::string_view answers, int expectedExit)
    {
        ChildProcess command(ORTAVEL_BINARY,
                             {"--aggiungi-utente", "--workdir", folder.Path().string()},
                             {lockSetting, "DISPLAY=:4242", "QT_QPA_PLATFORM=xcb"}, answers);
        command.CloseInput();
        EXPECT_EQ(command.WaitForExit(kPatience), expectedExit) << answers << command.Output();
        return command.Output();
    }

    std::vector<UserRecord> Users()
    {
        LotDatabase db(folder.Path());
        return UserStore(db.Sqlite()).List();
    }

    TempFolder folder;
};

TEST_F(AddUserCommand, AddsAUserWhileTheWorkstationRuns)
{
    auto running = Start(folder);
    ASSERT_TRUE(running->WaitForOutput("PANEL 3 off\n", kPatience)) << running->Output();

    EXPECT_EQ(Run("Mario\ntecnico\n4711\n4711\n", 0),
              "Nome: Livello (operatore, capoturno, tecnico): PIN: Ripeti il PIN: "
              "Utente Mario (tecnico) aggiunto.\n");

    running->WriteLine("exit");
    EXPECT_EQ(running->WaitForExit(kPatience), 0);

    LotDatabase db(folder.Path());
    const auto mario = UserStore(db.Sqlite()).Find("Mario");
    ASSERT_TRUE(mario);
    EXPECT_EQ(mario->User.Level, UserLevel::Tecnico);
    EXPECT_TRUE(PinMatches(mario->PinHash, "4711"));
    EventFilter filter;
    filter.Kind = EventKind::Access;
    const auto added = QueryEvents(db.Sqlite(), filter);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].Text, "Utente aggiunto: Mario (tecnico) dalla riga di comando");
}

TEST_F(AddUserCommand, ARefusedAnswerAddsNobody)
{
    // Each refused before anything is written, the first user being Mario, a tecnico.
    for (const char* answers : {
             "Anna\ncapoturno\n1234\n1234\n",   // the first user must be a tecnico
             "Mario\ntecnico\n4711\n4712\n",    // the repeat differs
             "Mario\ntecnico\n47\n47\n",        // too short a PIN
             "Mario\ningegnere\n4711\n4711\n",  // no such level
             "\ntecnico\n4711\n4711\n",         // no name
             "Mario\ntecnico\n4711\n",          // the input ends
         }) {
        EXPECT_EQ(Run(answers, 1).find("aggiunto"), std::string::npos) << answers;
        EXPECT_TRUE(Users().empty()) << answers;
    }
    Run("Mario\ntecnico\n4711\n4711\n", 0);
    Run("MARIO\noperatore\n1234\n1234\n", 1);
    EXPECT_THAT(Users(), ElementsAre(UserRecord{"Mario", UserLevel::Tecnico, ""}));
}

}  // namespace
}  // namespace ortavel
