/*
 * Runs the simulator as a separate program through a child process. The first line it prints is
 * the pseudo-terminal path, which the test opens to send two requests at once. Closing the tool's
 * input must end it with exit code 0. An unknown option must end it with code 2 and nothing on
 * standard output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "serial_side.h"
#include "support/child_process.h"

namespace ortavel::sim::testing {
namespace {

using namespace std::chrono_literals;
using ortavel::testing::ChildProcess;

TEST(SimulatorToolTest, PrintsTheTerminalFirstAndServesUntilItsInputEnds)
{
    ChildProcess tool(ORTAVEL_SIM_CENTRALINA, {"--versione", "LM3 4.2", "--scheda", "3"}, {});
    ASSERT_TRUE(tool.WaitForOutput("\n", 5s));
    // The path is everything before the first newline, so a later line of output cannot change it.
    const std::string path = tool.Output().substr(0, tool.Output().find('\n'));
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0U) << path;
    {
        SerialSide port(path);
        ASSERT_TRUE(port.IsOpen());
        port.Write(">0\r>1\r");
        // Both replies come back in the order sent, each after its echo.
        EXPECT_EQ(port.Read(15), ">0LM3 4.2\r>112\r");
    }
    // End of input is the tool's signal to stop, so the test expects exit code 0 after this.
    tool.CloseInput();
    EXPECT_EQ(tool.WaitForExit(5s), 0);
}

TEST(SimulatorToolTest, RefusesAnUnknownOptionWithTheUsage)
{
    ChildProcess tool(ORTAVEL_SIM_CENTRALINA, {"--velocissimo"}, {});
    EXPECT_EQ(tool.WaitForExit(5s), 2);
    EXPECT_EQ(tool.Output(), "") << "the usage goes to the error output";
}

}  // namespace
}  // namespace ortavel::sim::testing
