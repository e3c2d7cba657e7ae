// The console's input rules seen from outside: answers belong to the command they follow, and a
// line with no end in sight is dropped rather than kept.
#include <gtest/gtest.h>

#include <string>

#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::kPatience;
using testing::TempFolder;
using ConsoleRules = testing::HeadlessFixture;

TEST_F(ConsoleRules, AnswersLeftByACommandDoNotAnswerTheNextOne)
{
    TempFolder folder;
    auto program = Start(folder,
                         "menu Programmi/Nuovo\n"
                         "set NomeProgramma Mele\n"
                         "ok\n"
                         "menu Programmi/Nuovo\n"
                         "cancel\n"
                         "row 1\n"
                         "yes\n"
                         "menu Programmi/Cancella\n"
                         "exit\n");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_NE(program->Output().find("LIST  Cancella Programma  -> NONE\n"), std::string::npos)
        << program->Output();
    EXPECT_NE(folder.Read("programmi.lm3").find("prog1=Mele"), std::string::npos);
}

// "exit" followed by blanks beyond the cap: were it kept and trimmed, the program would end
// there.
TEST_F(ConsoleRules, OverLongLineIsDroppedAndTheInputGoesOn)
{
    TempFolder folder;
    auto program = Start(folder);
    program->WriteLine("exit" + std::string(200 * 1024, ' '));
    program->WriteLine("menu Programmi/Nuovo");
    ASSERT_TRUE(program->WaitForOutput("VIEW ", kPatience)) << program->Output();
    program->WriteLine("exit");
    EXPECT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
}

}  // namespace
}  // namespace ortavel
