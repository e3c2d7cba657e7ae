// A second start while a workstation runs on the machine is refused before it reads or writes
// anything: a windowed one brings the running window to the front and ends; one that cannot
// (headless, or the running workstation has no window) says so on standard error and fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::ChildProcess;
using testing::kPatience;
using testing::TempFolder;

enum class Mode { Headless, Windowed };

struct SecondStartCase {
    Mode Running;
    Mode Second;
    int ExpectedExit;
};

class SecondStart : public testing::HeadlessFixture,
                    public ::testing::WithParamInterface<SecondStartCase> {
protected:
    // The program in the folder, its standard error joined to its output.
    std::unique_ptr<ChildProcess> StartIn(const TempFolder& folder, Mode mode)
    {
        WriteSettings(folder);
        std::vector<std::string> arguments{"-c", "exec \"$@\" 2>&1", "sh", ORTAVEL_BINARY};
        if (mode == Mode::Headless) {
            arguments.push_back("--headless");
        }
        arguments.insert(arguments.end(), {"--workdir", folder.Path().string()});
        return std::make_unique<ChildProcess>(
            "/bin/sh", arguments,
            std::vector<std::string>{lockSetting, "QT_QPA_PLATFORM=offscreen"});
    }

    // Until the running workstation has started: its log is written at the start, after the
    // lock and, for a window, its socket.
    static ::testing::AssertionResult WaitForStart(const TempFolder& folder)
    {
        return testing::RunUntil(
            [&] { return folder.Read("lm3.log").find("start LM3") != std::string::npos; },
            kPatience, "the start in the log");
    }
};

TEST_P(SecondStart, IsRefusedWithoutATrace)
{
    const SecondStartCase& given = GetParam();
    TempFolder first;
    TempFolder second;
    auto running = StartIn(first, given.Running);
    ASSERT_TRUE(WaitForStart(first)) << running->Output();

    auto refused = StartIn(second, given.Second);
    ASSERT_EQ(refused->WaitForExit(kPatience), given.ExpectedExit) << refused->Output();
    const bool toldWhy = refused->Output().find("già in funzione") != std::string::npos;
    EXPECT_EQ(toldWhy, given.ExpectedExit != 0) << refused->Output();
    EXPECT_FALSE(second.Exists("lm3.log"));
    EXPECT_FALSE(second.Exists("bolle.dat"));
    EXPECT_EQ(running->WaitForExit(std::chrono::milliseconds(0)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(RunningAndSecond, SecondStart,
                         ::testing::Values(SecondStartCase{Mode::Windowed, Mode::Windowed, 0},
                                           SecondStartCase{Mode::Headless, Mode::Windowed, 1},
                                           SecondStartCase{Mode::Headless, Mode::Headless, 1},
                                           SecondStartCase{Mode::Windowed, Mode::Headless, 1}));

}  // namespace
}  // namespace ortavel
