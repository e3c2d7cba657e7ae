/*
 * Runs the colour unit simulator as a separate program and checks its options, the ports it prints
 * and the commands it reads on standard input. PrintedPorts reads the first output line to learn
 * the link, telnet and wake-up ports, which every test needs before connecting. Closing standard
 * input then ends the program, with exit status 0 expected. The tests speak the colour protocol on
 * the link, log in over telnet, send a wake-up datagram and switch the link off and on from
 * standard input.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/run_until.h"
#include "test_colour_unit_client.h"

namespace ortavel::sim::testing {
namespace {

using ortavel::testing::ChildProcess;

struct Ports {
    int Link = 0;
    int Telnet = 0;
    int WakeUp = 0;
};

// The first line, "porta N telnet N risveglio N".
Ports PrintedPorts(ChildProcess& tool)
{
    // Waits up to five seconds for the first line. If the line does not match, the failure is
    // recorded and all three ports come back as zero, which a caller's check on the link port
    // turns into a stop.
    EXPECT_TRUE(tool.WaitForOutput("\n", 5s));
    const std::string first = tool.Output().substr(0, tool.Output().find('\n'));
    std::smatch match;
    EXPECT_TRUE(
        std::regex_match(first, match, std::regex("porta (\\d+) telnet (\\d+) risveglio (\\d+)")))
        << first;
    if (match.size() != 4) {
        return {};
    }
    return Ports{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
}

TEST(ColourUnitToolTest, PrintsItsPortsThenServesReportsAndEndsWithItsInput)
{
    ChildProcess tool(ORTAVEL_SIM_COLORE, {"--posizione", "70", "--versione", "Colore prova"}, {});
    const Ports ports = PrintedPorts(tool);
    ASSERT_NE(ports.Link, 0);
    {
        LoopbackClient link(ports.Link);
        // 250 asks for the unit info, and 20 with body 2 asks for a direct video frame.
        link.Send(Bytes({250, 20, 2}));
        // The info body opens with the --versione text: one code byte plus 13 characters make the
        // 14 bytes read.
        EXPECT_EQ(link.Read(14), Bytes({250}) + "Colore prova\n");
        // Reading the remaining 627 bytes makes the info body 640 bytes in all, 13 of them already
        // read.
        link.Read(640 - 13);
        // The tenth byte of what follows is 70, the --posizione value.
        EXPECT_EQ(link.Read(10).substr(9), Bytes({70})) << "the placement, first byte of the frame";
    }
    {
        LoopbackClient telnet(ports.Telnet);
        // The six bytes that open the telnet session are consumed without being checked.
        telnet.Read(6);
        // In telnet terms this is IAC WONT TERMINAL-TYPE, declining that option before the login
        // prompt appears.
        telnet.Send(Bytes({255, 252, 24}));
        telnet.ReadThrough("linux login: ");
        // A login, its password and halt. The tool then closes the session and writes the command
        // to its output.
        telnet.Send("root\r\n48213\r\nhalt\r\n");
        EXPECT_TRUE(telnet.ClosedWithin());
    }
    EXPECT_TRUE(tool.WaitForOutput("halt\n", 5s));

    const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A two-byte wake-up datagram. The tool prints its bytes in lowercase hex.
    const sockaddr_in address = LoopbackAddress(ports.WakeUp);
    ::sendto(sender, "\x01\xAB", 2, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(sender);
    EXPECT_TRUE(tool.WaitForOutput("risveglio 01ab\n", 5s));

    // Closing standard input is what ends the program.
    tool.CloseInput();
    EXPECT_EQ(tool.WaitForExit(5s), 0);
}

TEST(ColourUnitToolTest, StartsRefusingWhenAskedAndTakesTheGivenPorts)
{
    // Free ports: those a first run was given.
    ChildProcess first(ORTAVEL_SIM_COLORE, {}, {});
    const Ports free = PrintedPorts(first);
    first.CloseInput();
    // The first run must exit before the second starts, so its ports are free again. The test
    // counts on no other process taking them in between.
    ASSERT_EQ(first.WaitForExit(5s), 0);

    ChildProcess tool(ORTAVEL_SIM_COLORE,
                      {"--rifiuta", "--porta", std::to_string(free.Link), "--porta-telnet",
                       std::to_string(free.Telnet)},
                      {});
    const Ports ports = PrintedPorts(tool);
    EXPECT_EQ(ports.Link, free.Link);
    EXPECT_EQ(ports.Telnet, free.Telnet);
    // --rifiuta leaves the link refusing from the start, while the telnet port accepts.
    EXPECT_EQ(LoopbackClient(ports.Link).Error(), ECONNREFUSED);
    EXPECT_EQ(LoopbackClient(ports.Telnet).Error(), 0)
        << "the system is up, only the software is not";
    tool.CloseInput();
    EXPECT_EQ(tool.WaitForExit(5s), 0);
}

// Connects to the link port until the outcome is the one wanted (0: connected), for a while.
::testing::AssertionResult LinkBecomes(int port, int wanted)
{
    // Each attempt opens and drops a fresh connection. Attempts repeat every 50 ms for up to five
    // seconds.
    return ortavel::testing::RunUntil([&] { return LoopbackClient(port).Error() == wanted; }, 5s,
                                      "the link port's outcome " + std::to_string(wanted),
                                      [] { std::this_thread::sleep_for(50ms); });
}

TEST(ColourUnitToolTest, GoesUnreachableAndComesBackOnTheSamePortWhenTold)
{
    ChildProcess tool(ORTAVEL_SIM_COLORE, {}, {});
    const Ports ports = PrintedPorts(tool);
    ASSERT_NE(ports.Link, 0);
    LoopbackClient connected(ports.Link);
    ASSERT_EQ(connected.Error(), 0);

    // Commands are given as lines on the tool's standard input.
    tool.WriteLine("irraggiungibile");
    EXPECT_TRUE(connected.ClosedWithin()) << "the connection in place goes too";
    EXPECT_TRUE(LinkBecomes(ports.Link, ECONNREFUSED));
    EXPECT_EQ(LoopbackClient(ports.Telnet).Error(), 0) << "only the colour software stops";

    tool.WriteLine("comando");
    tool.WriteLine("raggiungibile");
    EXPECT_TRUE(LinkBecomes(ports.Link, 0));
    {
        LoopbackClient link(ports.Link);
        link.Send(Bytes({250, 20, 2}));
        EXPECT_EQ(link.Read(1), Bytes({250})) << "it answers again";
    }
    tool.CloseInput();
    EXPECT_EQ(tool.WaitForExit(5s), 0);
}

// A unit that lost its encoder settings but holds its video and colour ones, and that drops
// the connection at the first request for its information.
TEST(ColourUnitToolTest, StartsConfiguredAsToldAndClosesAtTheGivenRequestOnce)
{
    // --chiudi-a 250 makes the tool drop the connection at the first request with code 250.
    ChildProcess tool(ORTAVEL_SIM_COLORE, {"--configurata", "6", "--chiudi-a", "250"}, {});
    const Ports ports = PrintedPorts(tool);
    ASSERT_NE(ports.Link, 0);
    {
        LoopbackClient link(ports.Link);
        link.Send(Bytes({0, 1, 2}));
        // The replies to status requests 0, 1 and 2 are 11, 19 and 5 bytes long, code byte
        // included, so they start at offsets 0, 11 and 30.
        const std::string replies = link.Read(11 + 19 + 5);
        ASSERT_EQ(replies.size(), 35U);
        EXPECT_EQ(replies.substr(0, 2), Bytes({0, 0})) << "encoder not configured";
        EXPECT_EQ(replies.substr(11, 2), Bytes({1, 1})) << "video configured";
        EXPECT_EQ(replies.substr(30, 2), Bytes({2, 1})) << "colour configured";
        link.Send(Bytes({250}));
        EXPECT_TRUE(link.ClosedWithin());
    }
    LoopbackClient again(ports.Link);
    again.Send(Bytes({250}));
    // A new connection after the drop gets its 250 answered as usual.
    EXPECT_EQ(again.Read(1), Bytes({250})) << "closed only once";
    tool.CloseInput();
    EXPECT_EQ(tool.WaitForExit(5s), 0);
}

TEST(ColourUnitToolTest, HelpAndBadOptions)
{
    {
        ChildProcess tool(ORTAVEL_SIM_COLORE, {"--help"}, {});
        EXPECT_EQ(tool.WaitForExit(5s), 0);
        // rfind at position 0 checks that the output begins with the usage line.
        EXPECT_EQ(tool.Output().rfind("Uso: ortavel-sim-colore [opzioni]\n", 0), 0U);
        EXPECT_NE(tool.Output().find("--porta-risveglio N"), std::string::npos);
        EXPECT_NE(tool.Output().find("--chiudi-a CODICE"), std::string::npos);
        EXPECT_NE(tool.Output().find("--configurata N"), std::string::npos);
    }
    // An unknown option, a port above 65535, a number with trailing text, an option missing its
    // value, and values out of range for --configurata and for --chiudi-a, whose 256 is above one
    // byte's 255.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--veloce"},
                                                      {"--porta", "70000"},
                                                      {"--posizione", "5x"},
                                                      {"--porta-telnet"},
                                                      {"--configurata", "8"},
                                                      {"--chiudi-a", "256"}}) {
        ChildProcess tool(ORTAVEL_SIM_COLORE, arguments, {});
        // Each bad option ends the program with status 2.
        EXPECT_EQ(tool.WaitForExit(5s), 2) << arguments[0];
        EXPECT_EQ(tool.Output(), "") << "the usage goes to the error output";
    }
}

}  // namespace
}  // namespace ortavel::sim::testing
