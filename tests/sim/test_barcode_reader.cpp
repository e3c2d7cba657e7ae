/*
 * Tests the simulated barcode reader three ways: its pseudo-terminal class directly, the parser of
 * its command line, and the built tool run as a child process. Each code reaches the port followed
 * by CR LF, so an n-character code costs n + 2 bytes in every count passed to Read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "barcode_reader/reader_command_line.h"
#include "barcode_reader/reader_terminal.h"
#include "serial_side.h"
#include "support/child_process.h"

namespace ortavel::sim::testing {
namespace {

using namespace std::chrono_literals;
using ortavel::testing::ChildProcess;

TEST(BarcodeReaderTerminalTest, SendsEachCodeWithCarriageReturnAndLineFeed)
{
    BarcodeReaderTerminal reader;
    // Sent before the port is opened: the terminal keeps it for whoever opens it.
    ASSERT_TRUE(reader.Send("8001234567890"));
    SerialSide port(reader.SlavePath());
    ASSERT_TRUE(port.IsOpen());
    ASSERT_TRUE(reader.Send("8001234567891"));
    // Two 13-character codes plus CR LF each make 30 bytes, so Read stops as soon as both have
    // come.
    EXPECT_EQ(port.Read(30), "8001234567890\r\n8001234567891\r\n");
}

TEST(BarcodeReaderCommandLineTest, TakesTheCodesAndTheirInterval)
{
    const ReaderCommandLine line =
        ParseReaderCommandLine({"--codici", "8001234567890,8001234567891", "--ogni", "3"});
    EXPECT_EQ(line.Codes, (std::vector<std::string>{"8001234567890", "8001234567891"}));
    EXPECT_EQ(line.Every, 3s);
    EXPECT_FALSE(line.HelpRequested);

    const ReaderCommandLine defaults = ParseReaderCommandLine({});
    EXPECT_TRUE(defaults.Codes.empty());
    EXPECT_EQ(defaults.Every, 5s);
    EXPECT_TRUE(ParseReaderCommandLine({"--help"}).HelpRequested);
}

TEST(BarcodeReaderCommandLineTest, RefusesWhatItCannotTake)
{
    // In turn: an unknown option, an option with no value, an empty item between commas, a
    // trailing comma, a zero interval, a word as the interval and an interval above the range
    // taken.
    const std::vector<std::vector<std::string>> refused{
        {"--veloce"},    {"--codici"},         {"--codici", "1,,2"}, {"--codici", "1,"},
        {"--ogni", "0"}, {"--ogni", "cinque"}, {"--ogni", "86401"},
    };
    for (const auto& arguments : refused) {
        EXPECT_THROW(ParseReaderCommandLine(arguments), ReaderCommandLineError)
            << ::testing::PrintToString(arguments);
    }
}

TEST(BarcodeReaderToolTest, SendsTheCodesInTurnAndTypedLinesAtOnce)
{
    ChildProcess tool(ORTAVEL_SIM_LETTORE, {"--codici", "111,222", "--ogni", "1"}, {});
    ASSERT_TRUE(tool.WaitForOutput("\n", 5s));
    // The tool's first line of output is the slave path to open.
    const std::string path = tool.Output().substr(0, tool.Output().find('\n'));
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0U) << path;
    {
        SerialSide port(path);
        ASSERT_TRUE(port.IsOpen());
        // Each timed code is 3 + 2 bytes, so 10 bytes means both came, at one-second intervals.
        EXPECT_EQ(port.Read(10, 5s), "111\r\n222\r\n");
        tool.WriteLine("8001234567890");
        // The typed code comes out at once: at most one timed code before it, or one after.
        const std::string received = port.Read(20, 5s);
        EXPECT_NE(received.find("8001234567890\r\n"), std::string::npos) << received;
    }
    // The port's scope has ended, so it is closed before the tool is stopped by the end of its
    // input; 0 is the expected exit status.
    tool.CloseInput();
    EXPECT_EQ(tool.WaitForExit(5s), 0);
}

TEST(BarcodeReaderToolTest, RefusesAnUnknownOptionWithTheUsage)
{
    ChildProcess tool(ORTAVEL_SIM_LETTORE, {"--veloce"}, {});
    // 2 is the exit status for a refused command line.
    EXPECT_EQ(tool.WaitForExit(5s), 2);
    EXPECT_EQ(tool.Output(), "") << "the usage goes to the error output";
}

}  // namespace
}  // namespace ortavel::sim::testing
