/*
 * Checks the simulated unit served on a pseudo-terminal through a raw client, with no link code in
 * between. One server stays up while two clients open the slave path in turn, so state left by the
 * first must still be there for the second. Fault switches set on the model apply to the next
 * request without a restart. The second test turns on pacing and times one long reply against the
 * byte time at 19200 baud.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "control_unit/simulator.h"
#include "serial_side.h"

namespace ortavel::sim::testing {
namespace {

using namespace std::chrono_literals;

TEST(PseudoTerminalServerTest, AnswersOverTheTerminalAcrossClientsAndFaultSwitches)
{
    SimulatorOptions options;
    options.FirmwareVersion = "LM3 9.9";
    PseudoTerminalServer server(options);
    server.Start();
    {
        SerialSide port(server.SlavePath());
        ASSERT_TRUE(port.IsOpen());
        port.Write("A\r");
        // Reading exactly 16 bytes means the echo and the reply arrived together, ending in a bare
        // carriage return.
        EXPECT_EQ(port.Read(16), "A00000000010000\r") << "the carriage return is not translated";
        port.Write(">0\r");
        EXPECT_EQ(port.Read(10), ">0LM3 9.9\r");
    }
    // A second client finds the unit as the first left it.
    SerialSide port(server.SlavePath());
    ASSERT_TRUE(port.IsOpen());
    port.Write("-1\r");
    // The reply is the echo "-1" followed by "1\r".
    EXPECT_EQ(port.Read(4), "-11\r");
    server.Model()->SetFaults({.NoEcho = true});
    port.Write("-2\r");
    // With no echo, the same request gives only the reply part: "1\r" instead of "-21\r".
    EXPECT_EQ(port.Read(2), "1\r");
    server.Model()->SetFaults({.Silent = true});
    port.Write("A\r");
    // A silent unit sends nothing, so the read waits 200 ms and returns empty instead of blocking.
    EXPECT_EQ(port.Read(1, 200ms), "");
    server.Stop();
}

TEST(PseudoTerminalServerTest, PacedRepliesTakeTheirWireTime)
{
    SimulatorOptions options;
    options.Paced = true;
    PseudoTerminalServer server(options);
    server.Start();
    SerialSide port(server.SlavePath());
    const std::string totalsRequest = "V02\r";
    const auto start = std::chrono::steady_clock::now();
    port.Write(totalsRequest);
    // The 3 request characters before the carriage return plus a 345-byte reply, 348 bytes in all.
    const std::string reply = port.Read(3 + 345);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply.size(), 348U);
    // 348 bytes at 0.52 ms each: the reply cannot arrive sooner than that.
    EXPECT_GE(took, 348 * kByteTimeAt19200 - 1ms);
}

}  // namespace
}  // namespace ortavel::sim::testing
