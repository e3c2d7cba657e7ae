// The command line of the real program: "--help" and "--version" answer on standard output and
// end, even with no display to open and another workstation holding the single-instance lock;
// a wrong argument still ends with code 2 and nothing on standard output; without "--workdir"
// the program works in a folder of its own in the user's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/single_instance.h"

namespace ortavel {
namespace {

using testing::ChildProcess;
using testing::kPatience;
using testing::TempFolder;

class CommandLine : public testing::HeadlessFixture {
protected:
    // Runs the program to its end with a display that cannot be opened, so that reaching the
    // windowing system would fail it; its standard output, or a note of how it ended.
    std::string Run(const std::vector<std::string>& arguments, int expectedExit)
    {
        ChildProcess program(ORTAVEL_BINARY, arguments,
                             {lockSetting, "DISPLAY=:4242", "QT_QPA_PLATFORM=xcb"});
        const std::optional<int> exit = program.WaitForExit(kPatience);
        EXPECT_EQ(exit, expectedExit) << program.Output();
        return program.Output();
    }
};

TEST_F(CommandLine, HelpAndVersionAnswerWhileAnotherWorkstationHoldsTheLock)
{
    TempFolder folder;
    auto running = Start(folder);
    ASSERT_TRUE(running->WaitForOutput("PANEL 3 off\n", kPatience)) << running->Output();

    EXPECT_EQ(Run({"--version"}, 0), "ortavel " ORTAVEL_VERSION "\n");

    const std::string help = Run({"--help"}, 0);
    EXPECT_TRUE(help.starts_with("uso: ortavel [--headless] [--workdir CARTELLA]")) << help;
    for (const char* line :
         {"\n  --headless ", "\n  --workdir CARTELLA ", "\n  --help ", "\n  --version ",
          "\"ov7.ini\"", "\"lm3.log\"", "archivi", "console senza finestre",
          "~/.local/share/ortavel", "$XDG_DATA_HOME/ortavel"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line << " in:\n" << help;
    }

    running->WriteLine("exit");
    EXPECT_EQ(running->WaitForExit(kPatience), 0);
}

TEST_F(CommandLine, AnUnknownArgumentOrAMissingFolderEndsWithCodeTwo)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--versione"}, {"--headless", "--workdir"}, {"-h"}}) {
        EXPECT_EQ(Run(arguments, 2), "") << arguments.front();
    }
}

// As the desktop entry starts it: no "--workdir". The settings, the log and the default
// traceability folder are in ~/.local/share/ortavel, and XDG_DATA_HOME moves it.
TEST_F(CommandLine, WithoutAWorkingFolderTheProgramUsesItsOwnInTheUsersDataFolder)
{
    TempFolder home;
    const auto own = home / ".local" / "share" / "ortavel";
    std::filesystem::create_directories(own);
    // Settings that keep it off real devices and the network, in the folder it should choose.
    std::ofstream(own / "ov7.ini", std::ios::binary)
        << testing::LoopbackSettings((own / "no-port").string(), 0);
    ChildProcess program(ORTAVEL_BINARY, {"--headless"},
                         {lockSetting, "HOME=" + home.Path().string(), "XDG_DATA_HOME="}, "exit\n");
    ASSERT_EQ(program.WaitForExit(kPatience), 0) << program.Output();
    EXPECT_NE(TempFolder::ReadFile(own / "lm3.log").find("start LM3"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(own / "traccia"));
    EXPECT_FALSE(home.Exists("lm3.log"));

    // A first start makes the folder (here refused at once by the lock, before any setting is
    // read).
    TempFolder data;
    SingleInstanceLock running;
    ASSERT_TRUE(running.TryAcquire(lockFolder / "ortavel.lock"));
    ChildProcess refused(ORTAVEL_BINARY, {"--headless"},
                         {lockSetting, "HOME=" + home.Path().string(),
                          "XDG_DATA_HOME=" + data.Path().string()});
    EXPECT_EQ(refused.WaitForExit(kPatience), 1);
    EXPECT_TRUE(std::filesystem::is_directory(data / "ortavel" / "traccia"));
}

}  // namespace
}  // namespace ortavel
