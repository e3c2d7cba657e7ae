// Users and levels in the real program: users made with "--aggiungi-utente" from a pipe, then
// the console: a service view refused to the operator and opened after a tecnico's login,
// each step an event "accesso" with the name, and five wrong PINs locking a user, whose right
// PIN is then refused too.
#include <gtest/gtest.h>

#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::ChildProcess;
using testing::kPatience;
using testing::TempFolder;

class UserScenario : public testing::HeadlessFixture {
protected:
    void AddUser(const std::string& answers)
    {
        ChildProcess command(ORTAVEL_BINARY,
                             {"--aggiungi-utente", "--workdir", folder.Path().string()},
                             {lockSetting}, answers);
        ASSERT_EQ(command.WaitForExit(kPatience), 0) << command.Output();
    }

    TempFolder folder;
};

TEST_F(UserScenario, AServiceViewOpensOnlyAfterATecnicosLoginAndFiveWrongPinsLock)
{
    WriteSettings(folder);
    AddUser("Mario\ntecnico\n1111\n1111\n");
    AddUser("Anna\ncapoturno\n2222\n2222\n");

    auto program = Start(folder,
                         "menu Servizio/Eventi\n"
                         "login Mario 1111\n"
                         "menu Servizio/Eventi\n"
                         "logout\n"
                         "login Anna 0000\nlogin Anna 0000\nlogin Anna 0000\nlogin Anna 0000\n"
                         "login Anna 0000\n"
                         "login Anna 2222\n"
                         "eventi tipo=accesso\n"
                         "exit\n");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    const std::string& output = program->Output();

    const std::size_t refused =
        output.find("ACCESS negato: serve il livello tecnico\nVIEW Accedi\n");
    ASSERT_NE(refused, std::string::npos) << output;
    const std::size_t loggedIn =
        output.find("INFO Accesso: Mario (tecnico)\nUSER Mario (tecnico)\n", refused);
    ASSERT_NE(loggedIn, std::string::npos) << output;
    const std::size_t opened = output.find("VIEW Eventi\n", loggedIn);
    ASSERT_NE(opened, std::string::npos) << output;
    EXPECT_EQ(output.find("VIEW Eventi\n"), opened) << "opened before the login: " << output;
    const std::size_t loggedOut = output.find("USER -\n", opened);
    ASSERT_NE(loggedOut, std::string::npos) << output;

    std::size_t at = loggedOut;
    for (const char* left : {"4 tentativi", "3 tentativi", "2 tentativi", "1 tentativo"}) {
        at = output.find(std::string("WARNING PIN errato: ancora ") + left + "\n", at);
        ASSERT_NE(at, std::string::npos) << left << ": " << output;
    }
    // The fifth locks; the right PIN is then refused without being looked at.
    at = output.find("WARNING Utente bloccato fino alle ", at);
    ASSERT_NE(at, std::string::npos) << output;
    at = output.find("WARNING Utente bloccato fino alle ", at + 1);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find("USER Anna"), std::string::npos) << output;

    for (const char* event :
         {"info accesso Utente aggiunto: Mario (tecnico) dalla riga di comando\n",
          "info accesso Accesso: Mario (tecnico)\n",
          "info accesso Mario (tecnico): Servizio/Eventi\n", "info accesso Uscita: Mario\n",
          "avviso accesso Accesso rifiutato: Anna, PIN errato (5 di 5)\n",
          "avviso accesso Utente bloccato per un minuto: Anna\n",
          "avviso accesso Accesso rifiutato: Anna, bloccato fino alle "}) {
        EXPECT_NE(output.find(event, at), std::string::npos) << event << output;
    }
}

}  // namespace
}  // namespace ortavel
