// The command line of the real program: "--help" and "--version" answer on standard output and
// end, even with no display to open and another workstation holding the single-instance lock;
// a wrong argument still ends with code 2 and nothing on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"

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
          "\"ov7.ini\"", "\"lm3.log\"", "archivi", "console senza finestre"}) {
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

}  // namespace
}  // namespace ortavel
