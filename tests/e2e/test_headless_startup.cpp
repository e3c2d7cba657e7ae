// The real program in headless mode: start-up, exit, the single instance, queued answers.
#include <gtest/gtest.h>

#include <regex>

#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::TempFolder;

using HeadlessStartup = testing::HeadlessFixture;
using testing::kPatience;

TEST_F(HeadlessStartup, ShowsTheUnitOffThenExitsLeavingTwoLogEntries)
{
    TempFolder folder;
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience)) << program->Output();

    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_EQ(program->Output(), "PANEL 3 off\nINFO Bolla temporanea non presente!\n");

    const std::regex twoEntries(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \| start LM3\r\n)"
                                R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \| Stop Lm3\r\n)");
    EXPECT_TRUE(std::regex_match(folder.Read("lm3.log"), twoEntries)) << folder.Read("lm3.log");
    EXPECT_EQ(folder.Read("ov7.tmp"), "[precedente]\r\nprog lavorazione=9999\r\n");
}

TEST_F(HeadlessStartup, ASecondInstanceEndsByItselfWhileTheFirstRuns)
{
    TempFolder firstFolder;
    TempFolder secondFolder;
    auto first = Start(firstFolder);
    ASSERT_TRUE(first->WaitForOutput("PANEL 3 off\n", kPatience)) << first->Output();

    // The second one's input stays open: it must end on its own, not for lack of input, and
    // refused, it leaves no log.
    auto second = Start(secondFolder);
    EXPECT_EQ(second->WaitForExit(kPatience), 1) << second->Output();
    EXPECT_FALSE(secondFolder.Exists("lm3.log"));

    first->WriteLine("exit");
    EXPECT_EQ(first->WaitForExit(kPatience), 0);
}

TEST_F(HeadlessStartup, TheEndOfInputClosesTheWindowWithoutTheExit)
{
    TempFolder folder;
    auto program = Start(folder);
    program->CloseInput();
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_TRUE(folder.Read("lm3.log").ends_with(" | Stop Lm3\r\n"));
    // Closing the window is not the operator's exit: the marker is not written.
    EXPECT_FALSE(folder.Exists("ov7.tmp"));
}

TEST_F(HeadlessStartup, QuestionsTakeQueuedAnswers)
{
    TempFolder folder;
    folder.Write("q83.cfg", std::string(151, ' '));
    auto program = Start(folder, "yes\nno\nexit\n");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_EQ(program->Output(),
              "ASK Importazione configurazione versione precedente?  -> SI\n"
              "ASK Cancello configurazione precedente?  -> NO\n"
              "PANEL 3 off\n"
              "INFO Bolla temporanea non presente!\n");
    EXPECT_NE(folder.Read("ov7.ini").find("num_linee="), std::string::npos);
    EXPECT_TRUE(folder.Exists("q83.cfg"));
}

}  // namespace
}  // namespace ortavel
