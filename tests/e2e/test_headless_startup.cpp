// The real program in headless mode, in an empty working folder.
#include <gtest/gtest.h>

#include <regex>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::TempFolder;

constexpr auto kPatience = 30s;

class HeadlessStartup : public ::testing::Test {
protected:
    TempFolder lockFolder;
    std::string lockSetting = "ORTAVEL_LOCK=" + (lockFolder / "ortavel.lock").string();

    // The settings of every scenario: the unit's port is a path that does not exist, the
    // colour unit and its wake-up stay on loopback.
    static void WriteTestSettings(const TempFolder& workingFolder)
    {
        workingFolder.Write("ov7.ini", "[piattaforma]\r\ncom1=" +
                                           (workingFolder / "no-port").string() +
                                           "\r\nindirizzo_risveglio=127.0.0.1\r\n"
                                           "[colore]\r\nip=127.0.0.1\r\n");
    }

    std::unique_ptr<ChildProcess> Start(const TempFolder& workingFolder,
                                        std::string_view input = {})
    {
        WriteTestSettings(workingFolder);
        return std::make_unique<ChildProcess>(
            ORTAVEL_BINARY,
            std::vector<std::string>{"--headless", "--workdir", workingFolder.Path().string()},
            std::vector<std::string>{lockSetting}, input);
    }
};

TEST_F(HeadlessStartup, ShowsTheUnitOffThenExitsLeavingTwoLogEntries)
{
    TempFolder folder;
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience)) << program->Output();

    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_EQ(program->Output(), "PANEL 3 off\n");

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

    // The second one's input stays open: it must end on its own, not for lack of input.
    auto second = Start(secondFolder);
    EXPECT_EQ(second->WaitForExit(kPatience), 0) << second->Output();
    EXPECT_FALSE(secondFolder.Read("lm3.log").find("Stop Lm3") != std::string::npos);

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
              "PANEL 3 off\n");
    EXPECT_NE(folder.Read("ov7.ini").find("num_linee="), std::string::npos);
    EXPECT_TRUE(folder.Exists("q83.cfg"));
}

}  // namespace
}  // namespace ortavel
