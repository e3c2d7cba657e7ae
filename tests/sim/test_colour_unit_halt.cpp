/*
 * Drives the colour unit simulator's telnet console and its wake-up datagram port as a client
 * would. Tests negotiate the telnet options, log in and type commands, then check both the bytes
 * that came back and what the simulator recorded through Halt(), WakeUps() and its event handler.
 * A subclass runs the same fixture with restarting after a halt turned on.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "colour_unit/colour_unit_simulator.h"
#include "colour_unit/halt_session.h"
#include "support/run_until.h"
#include "test_colour_unit_client.h"

namespace ortavel::sim::testing {
namespace {

// Telnet command and option codes, used to build and match the negotiation bytes.
constexpr int kIac = 255;
constexpr int kSb = 250;
constexpr int kSe = 240;
constexpr int kWill = 251;
constexpr int kWont = 252;
constexpr int kDo = 253;
constexpr int kDont = 254;
constexpr int kEcho = 1;
constexpr int kSuppressGoAhead = 3;
constexpr int kTerminalType = 24;

std::string TerminalTypeIs(std::string_view name)
{
    // A terminal-type subnegotiation whose 0 byte marks the client's answer to the unit's request.
    return Bytes({kIac, kSb, kTerminalType, 0}) + std::string(name) + Bytes({kIac, kSe});
}

class ColourUnitHaltTest : public ::testing::Test {
protected:
    explicit ColourUnitHaltTest(bool restart = false) : unit_(Options(restart))
    {
        unit_.SetEventHandler([this](const std::string& event) {
            // The simulator calls this handler, so it and Events() share the lock; Events()
            // returns a copy so the test reads it without holding the lock.
            const std::lock_guard lock(mutex_);
            events_.push_back(event);
        });
        unit_.Start();
    }

    static ColourUnitOptions Options(bool restart)
    {
        ColourUnitOptions options;
        options.RestartAfterHalt = restart;
        // A short delay keeps the restarting test quick.
        options.RestartDelay = 100ms;
        return options;
    }

    // A client that lets the unit echo and reports "VT100", up to the login prompt.
    static void Negotiate(LoopbackClient& client)
    {
        // The unit opens by asking for the terminal type and offering to echo.
        EXPECT_EQ(client.Read(6), Bytes({kIac, kDo, kTerminalType, kIac, kWill, kEcho}));
        client.Send(Bytes({kIac, kWill, kTerminalType, kIac, kDo, kEcho}));
        // Once the client agrees, the unit asks for the type; the 1 byte requests it.
        EXPECT_EQ(client.Read(6), Bytes({kIac, kSb, kTerminalType, 1, kIac, kSe}));
        client.Send(TerminalTypeIs("VT100"));
        EXPECT_EQ(client.ReadThrough("linux login: "), "linux login: ");
    }

    static void LogIn(LoopbackClient& client)
    {
        client.Send("root\r\n");
        // With echo agreed, the typed user name comes back ahead of the password prompt.
        EXPECT_EQ(client.ReadThrough("Password: "), "root\r\nPassword: ");
        client.Send("48213\r\n");
        EXPECT_EQ(client.ReadThrough("linux:~ # "), "\r\nlinux:~ # ")
            << "the password is not echoed";
    }

    std::vector<std::string> Events()
    {
        const std::lock_guard lock(mutex_);
        return events_;
    }

    ColourUnitSimulator unit_;
    std::mutex mutex_;
    std::vector<std::string> events_;
};

TEST_F(ColourUnitHaltTest, TheUnitLogsInTheRootUserAndHaltsThenClosesTheSession)
{
    LoopbackClient client(unit_.TelnetPort());
    Negotiate(client);
    LogIn(client);
    client.Send("halt\r\n");
    EXPECT_EQ(client.ReadThrough("System halted.\r\n"), "halt\r\nSystem halted.\r\n");
    EXPECT_TRUE(client.ClosedWithin());

    const HaltRecord record = unit_.Halt();
    EXPECT_EQ(record.TerminalType, "VT100");
    EXPECT_EQ(record.Halts, 1);
    // Typed lines are recorded in order, without their line ends.
    EXPECT_EQ(record.TypedLines, (std::vector<std::string>{"root", "48213", "halt"}));
    EXPECT_EQ(Events(), std::vector<std::string>{"halt"});
}

TEST_F(ColourUnitHaltTest, AClientThatRefusesTheOptionsIsNotEchoedAndAWrongPasswordStartsAgain)
{
    LoopbackClient client(unit_.TelnetPort());
    EXPECT_EQ(client.Read(6).size(), 6U);
    client.Send(
        Bytes({kIac, kDo, kSuppressGoAhead, kIac, kWont, kTerminalType, kIac, kDont, kEcho}));
    // Suppress go-ahead is answered with WONT; the refused terminal type and echo draw no reply.
    EXPECT_EQ(client.ReadThrough("linux login: "),
              Bytes({kIac, kWont, kSuppressGoAhead}) + "linux login: ")
        << "an option the unit does not know is refused";
    // Lines may also end with CR NUL.
    client.Send(std::string("root\r\0", 6));
    // With echo refused, the user name is not sent back.
    EXPECT_EQ(client.ReadThrough("Password: "), "Password: ");
    client.Send("12345\r\n");
    EXPECT_EQ(client.ReadThrough("linux login: "), "Login incorrect\r\nlinux login: ");
    client.Send("root\r\n48213\r\n");
    // Both lines in one send are taken in turn, and still nothing is echoed.
    EXPECT_EQ(client.ReadThrough("linux:~ # "), "Password: linux:~ # ");
    client.Send("ls\r\n");
    EXPECT_EQ(client.ReadThrough("linux:~ # "), "-bash: ls: command not found\r\nlinux:~ # ");
    // No terminal type was ever sent, so none is recorded, and no halt happened.
    EXPECT_EQ(unit_.Halt().TerminalType, "");
    EXPECT_EQ(unit_.Halt().Halts, 0);
}

TEST_F(ColourUnitHaltTest, NoPromptComesBeforeTheTerminalTypeIsSettled)
{
    LoopbackClient client(unit_.TelnetPort());
    client.Send("root\r\n");
    // Only the opening negotiation arrives: typed text draws no prompt while the terminal type is
    // unsettled.
    EXPECT_EQ(client.ReadFor(200ms), Bytes({kIac, kDo, kTerminalType, kIac, kWill, kEcho}));
}

class ColourUnitRestartingTest : public ColourUnitHaltTest {
protected:
    ColourUnitRestartingTest() : ColourUnitHaltTest(true) {}
};

TEST_F(ColourUnitRestartingTest, ARestartingUnitPromptsForALoginAgainAfterTheHalt)
{
    LoopbackClient client(unit_.TelnetPort());
    Negotiate(client);
    LogIn(client);
    client.Send("halt\r\n");
    EXPECT_EQ(client.ReadThrough("System halted.\r\n"), "halt\r\nSystem halted.\r\n");
    // With restarting on, the session stays open and a new login prompt follows the halt.
    EXPECT_EQ(client.ReadThrough("linux login: "), "linux login: ");
    LogIn(client);
    EXPECT_EQ(unit_.Halt().Halts, 1);
}

TEST_F(ColourUnitHaltTest, WakeUpDatagramsAreRecordedAndReported)
{
    const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(unit_.WakeUpPort());
    const std::string datagram = Bytes({0xFF, 0x00, 0x74}) + std::string(113, '\x5A');
    ::sendto(sender, datagram.data(), datagram.size(), 0,
             reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(sender);
    // The datagram is handled away from the test's thread, so the test waits for the event before
    // checking.
    ortavel::testing::RunUntil([this] { return !Events().empty(); }, 5s, "the wake-up's event");
    EXPECT_EQ(unit_.WakeUps(), std::vector<std::string>{datagram});
    std::string hex = "ff0074";
    for (int byte = 0; byte < 113; ++byte) {
        hex += "5a";
    }
    // The event names the datagram in lowercase hex, two digits per byte.
    EXPECT_EQ(Events(), std::vector<std::string>{"risveglio " + hex});
}

}  // namespace
}  // namespace ortavel::sim::testing
