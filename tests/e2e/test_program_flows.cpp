// The program menus driven through the headless console: the editor and the list are typed
// into by component name, and the store's file shows the result.
#include <gtest/gtest.h>

#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::kPatience;
using testing::TempFolder;
using ProgramFlows = testing::HeadlessFixture;

TEST_F(ProgramFlows, ANewProgramIsStoredEditedAndDeleted)
{
    TempFolder folder;
    // The script names editor components. The test expects "070" typed into PesoCalMax1 to be
    // stored as peso_cal2=70, and exit 01 typed into Uscita1a to be stored as the first of four
    // values in uscite_cal1.
    auto program = Start(folder,
                         "menu Programmi/Nuovo\n"
                         "set NomeProgramma Pesche gialle\n"
                         "set PesoCalMax1 070\n"
                         "set NomeCal1 A\n"
                         "set Uscita1a 01\n"
                         "ok\n"
                         "menu &Programmi/&Modifica\n"
                         "row 1\n"
                         "set NomeProgramma Pesche bianche\n"
                         "ok\n");
    // The edit view appears, then the list pick of row 1, then the edit view again. This shows the
    // new program was stored as number 1 and reopened from the list.
    ASSERT_TRUE(
        program->WaitForOutput("VIEW Modifica programma N. 1\nLIST Lista Programmi -> 1\n"
                               "VIEW Modifica programma N. 1\n",
                               kPatience))
        << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string stored = folder.Read("programmi.lm3");
    // The edit replaced the name under the same number, so the list still holds a single prog1
    // entry.
    EXPECT_TRUE(stored.starts_with("\r\n[lista]\r\nprog1=Pesche bianche\r\n\r\n[prog1]\r\n"))
        << stored;
    EXPECT_NE(stored.find("\r\npeso_cal2=70\r\n"), std::string::npos);
    EXPECT_NE(stored.find("\r\nnome_cal1=A\r\n"), std::string::npos);
    EXPECT_NE(stored.find("\r\nuscite_cal1=01,00,00,00\r\n"), std::string::npos);

    // Headless too the deletion waits for a Yes: without one the program stays.
    auto kept = Start(folder, "menu Programmi/Cancella\nrow 1\nexit\n");
    ASSERT_EQ(kept->WaitForExit(kPatience), 0) << kept->Output();
    EXPECT_NE(kept->Output().find("LIST  Cancella Programma  -> 1\n"
                                  "ASK Cancellare il programma 1 - Pesche bianche? -> NO\n"),
              std::string::npos)
        << kept->Output();
    EXPECT_NE(folder.Read("programmi.lm3").find("prog1"), std::string::npos);

    // With "yes" the deletion goes through, and no prog1 remains in the file.
    auto again = Start(folder, "menu Programmi/Cancella\nrow 1\nyes\nexit\n");
    ASSERT_EQ(again->WaitForExit(kPatience), 0) << again->Output();
    EXPECT_EQ(folder.Read("programmi.lm3").find("prog1"), std::string::npos);
}

TEST_F(ProgramFlows, ACancelledEditorStoresNothing)
{
    TempFolder folder;
    auto program = Start(folder, "menu Programmi/Nuovo\nset NomeProgramma Mele\ncancel\nexit\n");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    // Cancelling a new program leaves no store file at all, not even an empty one.
    EXPECT_FALSE(folder.Exists("programmi.lm3"));
}

}  // namespace
}  // namespace ortavel
