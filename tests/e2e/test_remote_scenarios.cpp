// The remote technician against the real program and the simulated unit: a client on loopback
// resets the unit, reads the line tares and watches the oscilloscope; and Debian's telnet, the
// client a technician may well use, logs in and reads the constants.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <regex>
#include <thread>

#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "platform/tcp_socket.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testing::TempFolder;

// The technician's side: one line a write, since the server takes one line an event.
class TechnicianClient {
public:
    explicit TechnicianClient(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~TechnicianClient() { ::close(descriptor_); }
    TechnicianClient(const TechnicianClient&) = delete;
    TechnicianClient& operator=(const TechnicianClient&) = delete;

    bool Connected() const { return connected_; }
    void Send(std::string_view line)
    {
        const std::string bytes = std::string(line) + "\r\n";
        ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Everything received until it holds the text, or the patience runs out.
    std::string ReceiveUntil(std::string_view text)
    {
        return ReceiveWhile(
            [text](const std::string& got) { return got.find(text) == std::string::npos; });
    }
    std::string ReceiveMatching(const std::regex& pattern)
    {
        return ReceiveWhile(
            [&pattern](const std::string& got) { return !std::regex_search(got, pattern); });
    }
    std::string ReceiveWhile(const std::function<bool(const std::string&)>& waiting)
    {
        testing::RunUntil([&] { return closed_ || !waiting(received_); }, kPatience,
                          "the program's reply", [this] { ReceiveSome(); });
        return received_;
    }
    // Whether the program closes the connection.
    ::testing::AssertionResult ClosedByServer()
    {
        return testing::RunUntil([this] { return closed_; }, kPatience,
                                 "the connection closed by the program", [this] { ReceiveSome(); });
    }
    // The exchange of one command: what it got back, and the buffer emptied for the next.
    std::string Exchange(std::string_view line, std::string_view last = "OK\r\n")
    {
        Send(line);
        std::string got = ReceiveUntil(last);
        received_.clear();
        return got;
    }

private:
    // What comes within a tenth of a second, if anything; an end of the stream marks the
    // connection closed.
    void ReceiveSome()
    {
        pollfd wait{descriptor_, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) {
            return;
        }
        char buffer[4096];
        const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, 0);
        if (count <= 0) {
            closed_ = true;
            return;
        }
        received_.append(buffer, static_cast<std::size_t>(count));
    }

    int descriptor_;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

class RemoteScenario : public testing::HeadlessFixture {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.TestFramePeriod = std::chrono::milliseconds(100);
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        TcpListener probe;
        ASSERT_FALSE(probe.Listen("127.0.0.1", 0));
        remotePort = probe.Port();
        WriteSettings(folder, unit->SlavePath(), "[ov7]\r\ncom=1\r\n", remotePort);
    }

    // The program with the unit initialised, and a technician logged in.
    std::unique_ptr<testing::ChildProcess> StartAndLogIn(TechnicianClient*& client)
    {
        auto program = Start(folder);
        EXPECT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
        technician = std::make_unique<TechnicianClient>(remotePort);
        EXPECT_TRUE(technician->Connected());
        EXPECT_EQ(technician->Exchange("GX6 Pwyscp emhdht j3.2", "\r\n"),
                  "accesso da remoto autorizzato\r\n");
        client = technician.get();
        return program;
    }

    bool UnitReceived(std::string_view line)
    {
        const auto lines = unit->Model()->ReceivedLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void Exit(testing::ChildProcess& program)
    {
        program.WriteLine("exit");
        ASSERT_EQ(program.WaitForExit(kPatience), 0) << program.Output();
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
    std::unique_ptr<TechnicianClient> technician;
    int remotePort = 0;
};

TEST_F(RemoteScenario, ResetSendsTheResetCodeWithTheNextInitialisation)
{
    TechnicianClient* client = nullptr;
    auto program = StartAndLogIn(client);
    EXPECT_EQ(client->Exchange("reset"), "RESET OK\r\nOK\r\n");
    EXPECT_TRUE(testing::RunUntil([this] { return UnitReceived("ZQRM47#\r"); }, kPatience,
                                  "the reset code at the unit"));
    Exit(*program);
}

TEST_F(RemoteScenario, TestTaraAnswersTheFourLineTares)
{
    TechnicianClient* client = nullptr;
    auto program = StartAndLogIn(client);
    const std::string reply = client->Exchange("test_tara");
    EXPECT_TRUE(std::regex_match(reply, std::regex("TARA CELLE\r\n(.{4} ){4}\r\nOK\r\n"))) << reply;
    EXPECT_TRUE(UnitReceived("R\r"));
    Exit(*program);
}

TEST_F(RemoteScenario, TheRemoteOscilloscopeStreamsTracesUntilStop)
{
    TechnicianClient* client = nullptr;
    auto program = StartAndLogIn(client);
    EXPECT_EQ(client->Exchange("test_osc 1300"), "TEST OSC\r\nOK\r\n");
    const std::regex trace("ON1 (\\d+ ){50}\r\nON2 (\\d+ ){50}\r\n");
    EXPECT_TRUE(std::regex_search(client->ReceiveMatching(trace), trace));
    // Traces keep coming until the technician stops them.
    const std::string stopped = client->Exchange("stop", "STOP TEST CELLE\r\nOK\r\n");
    EXPECT_NE(stopped.find("STOP TEST CELLE\r\nOK\r\n"), std::string::npos) << stopped;
    EXPECT_TRUE(UnitReceived("O1300\r"));
    EXPECT_TRUE(UnitReceived("\x1b"));
    Exit(*program);
}

// Sends 4 KB blocks beginning with the line, never reading, with a small receive buffer, until
// the server closes the connection (true) or the patience runs out.
bool FloodUntilClosed(int port, const std::string& login, std::string_view line)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    const int receiveBuffer = 4096;
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool closed = false;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0) {
        ::send(descriptor, login.data(), login.size(), MSG_NOSIGNAL);
        // A client that never reads shows nothing of the login's outcome: the pause lets the
        // program read the login alone, as a technician's client sends it, before the flood.
        std::this_thread::sleep_for(200ms);
        std::string block(line);
        block.resize(4096, 'x');
        const auto sendBlock = [&] {
            const ssize_t sent =
                ::send(descriptor, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            closed = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
            std::this_thread::sleep_for(1ms);
        };
        testing::RunUntil([&] { return closed; }, 2 * kPatience, "the flooding client closed",
                          sendBlock);
    }
    ::close(descriptor);
    return closed;
}

// Clients that keep sending and never read, one with wrong greetings, one logged in: each is
// closed, and the technician already logged in is answered all the while.
TEST_F(RemoteScenario, ClientsThatNeverReadAreClosedAndTheTechnicianIsStillAnswered)
{
    TechnicianClient* client = nullptr;
    auto program = StartAndLogIn(client);
    EXPECT_TRUE(FloodUntilClosed(remotePort, "GX6 Pwyscp emhdht j3.2\r\n", "req_cfg\r\n"));
    EXPECT_TRUE(client->Exchange("rundir").ends_with("OK\r\n"));
    // Last: its address then waits, and a newcomer from it would be closed at once.
    EXPECT_TRUE(FloodUntilClosed(remotePort, "", "wrong\r\n"));
    EXPECT_EQ(client->Exchange("req_kappa"), "REQ KAPPA\r\n   0    0    0    0 \r\nOK\r\n");
    Exit(*program);
}

// Where the installation asks for the operator's consent, the technician is refused until the
// operator switches "Assistenza remota" on from the menu, and closed when it is switched off.
TEST_F(RemoteScenario, TheTechnicianLogsInOnlyWhileTheOperatorConsents)
{
    const std::string section = "[piattaforma]\r\n";
    std::string settings = testing::LoopbackSettings(unit->SlavePath(), remotePort);
    settings.insert(section.size(), "assistenza_su_consenso=1\r\n");
    folder.Write("ov7.ini", settings + "[ov7]\r\ncom=1\r\n");
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    const std::string greeting = "GX6 Pwyscp emhdht j3.2";

    TechnicianClient client(remotePort);
    EXPECT_EQ(client.Exchange(greeting, "\r\n"), "accesso da remoto non autorizzato\r\n");
    program->WriteLine("menu Servizio/Assistenza remota");
    ASSERT_TRUE(program->WaitForOutput("ASSIST Assistenza remota attiva fino alle ", kPatience))
        << program->Output();
    EXPECT_EQ(client.Exchange(greeting, "\r\n"), "accesso da remoto autorizzato\r\n");
    EXPECT_TRUE(client.Exchange("rundir").ends_with("OK\r\n"));

    program->WriteLine("menu Servizio/Assistenza remota");
    EXPECT_TRUE(program->WaitForOutput("ASSIST OFF\n", kPatience)) << program->Output();
    EXPECT_TRUE(client.ClosedByServer());
    TechnicianClient later(remotePort);
    EXPECT_EQ(later.Exchange(greeting, "\r\n"), "accesso da remoto non autorizzato\r\n");
    Exit(*program);
}

// Debian's telnet client, one line a second as a person types.
TEST_F(RemoteScenario, ATelnetClientLogsInAndReadsTheConstants)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    const std::string command =
        "(sleep 1; printf 'GX6 Pwyscp emhdht j3.2\\n'; sleep 1; printf 'req_kappa\\n'; sleep 1; "
        "printf 'exit\\n'; sleep 1) | telnet 127.0.0.1 " +
        std::to_string(remotePort) + " 2>&1";
    std::string output;
    if (FILE* telnet = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, telnet)) {
            output.append(buffer, count);
        }
        ::pclose(telnet);
    }
    // The client shows each line with its own line end.
    std::erase(output, '\r');
    EXPECT_NE(output.find("accesso da remoto autorizzato\nREQ KAPPA\n   0    0    0    0 \nOK\n"
                          "OK\n"),
              std::string::npos)
        << output;
    Exit(*program);
}

}  // namespace
}  // namespace ortavel
