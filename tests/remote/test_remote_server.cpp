// The server on real loopback sockets, pumped by hand: connections counted and bounded, what a
// hostile client can do, and replies on the wire.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "config/platform_settings.h"
#include "config/profile_ini.h"
#include "platform/readiness_watch.h"
#include "remote/remote_server.h"

#include "operator/entry_gate.h"
#include "remote_fixture.h"

namespace ortavel::testing {
namespace {

// A blocking client of the test's own.
class Client {
public:
    explicit Client(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
        const timeval patience{5, 0};
        ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    }
    ~Client() { ::close(descriptor_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return connected_; }
    void Send(std::string_view bytes)
    {
        ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // What arrives until the text ends with the given end (or the patience runs out).
    std::string ReceiveUntil(std::string_view end, const std::function<void()>& pump)
    {
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!received.ends_with(end) && std::chrono::steady_clock::now() < deadline) {
            pump();
            char buffer[4096];
            const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count > 0) {
                received.append(buffer, static_cast<std::size_t>(count));
            }
        }
        return received;
    }

private:
    int descriptor_;
    bool connected_ = false;
};

class RemoteServerTest : public RemoteSessionTest {
protected:
    RemoteServerTest()
    {
        PlatformSettings platform;
        platform.RemoteBindAddress = "127.0.0.1";
        platform.RemotePort = FreePort();
        server.Start(platform, readiness, gate, link.Operator);
    }

    static int FreePort()
    {
        TcpListener probe;
        EXPECT_FALSE(probe.Listen("127.0.0.1", 0));
        return probe.Port();
    }

    void Pump() { readiness.Pump(10); }
    std::function<void()> Pumping()
    {
        return [this] { Pump(); };
    }

    PolledReadiness readiness;
    EntryGate gate{link.Operator};
    RemoteServer server{session, link.Log};
};

TEST_F(RemoteServerTest, AClientLogsInAndGetsItsRepliesAsLines)
{
    ASSERT_NE(server.Port(), 0);
    Client client(server.Port());
    ASSERT_TRUE(client.Connected());
    client.Send("GX6 Pwyscp emhdht j3.2\r\n");
    EXPECT_EQ(client.ReceiveUntil("\r\n", Pumping()), "accesso da remoto autorizzato\r\n");
    EXPECT_TRUE(session.Panel().Visible);
    client.Send("req_kappa\r\n");
    EXPECT_EQ(client.ReceiveUntil("OK\r\n", Pumping()),
              "REQ KAPPA\r\n   0    0    0    0 \r\nOK\r\n");
    EXPECT_GT(link.Operator.MainWindowChanges, 0);
}

TEST_F(RemoteServerTest, APortThatCannotBeHadIsLoggedAndTheProgramGoesOn)
{
    PlatformSettings taken;
    taken.RemoteBindAddress = "127.0.0.1";
    taken.RemotePort = server.Port();
    RemoteServer second(session, link.Log);
    second.Start(taken, readiness, gate, link.Operator);
    EXPECT_EQ(second.Port(), 0);
    EXPECT_NE(link.Logged().find("server remoto non avviato sulla porta " +
                                 std::to_string(taken.RemotePort)),
              std::string::npos);
}

TEST_F(RemoteServerTest, ClosingTheConnectionHidesThePanelAndLogsOut)
{
    {
        Client client(server.Port());
        client.Send("GX6 Pwyscp emhdht j3.2\r\n");
        client.ReceiveUntil("\r\n", Pumping());
        ASSERT_TRUE(session.LoggedIn());
    }
    for (int pass = 0; pass < 100 && server.ConnectionCount() > 0; ++pass) {
        Pump();
    }
    EXPECT_EQ(server.ConnectionCount(), 0U);
    EXPECT_FALSE(session.LoggedIn());
    EXPECT_FALSE(session.Panel().Visible);
}

// A line that never ends and a flood of connections: the server keeps a bounded number of
// connections and reads a bounded amount per event, and the next technician is served.
TEST_F(RemoteServerTest, AHostileClientLeavesTheNextOneServed)
{
    {
        Client flood(server.Port());
        std::atomic<bool> sent = false;
        std::thread sender([&flood, &sent] {
            const std::string megabyte(1 << 20, 'x');
            for (int chunk = 0; chunk < 10; ++chunk) {
                flood.Send(megabyte);
            }
            sent = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!sent && std::chrono::steady_clock::now() < deadline) {
            Pump();
        }
        sender.join();
        EXPECT_TRUE(sent);
    }
    for (int pass = 0; pass < 5000 && server.ConnectionCount() > 0; ++pass) {
        Pump();
    }
    ASSERT_EQ(server.ConnectionCount(), 0U);
    std::vector<std::unique_ptr<Client>> crowd;
    for (int count = 0; count < 1000; ++count) {
        crowd.push_back(std::make_unique<Client>(server.Port()));
        Pump();
    }
    for (int pass = 0; pass < 50; ++pass) {
        Pump();
    }
    EXPECT_LE(server.ConnectionCount(), kMostRemoteConnections);
    const std::string logged = link.Logged();
    EXPECT_EQ(logged.find("rifiutate"), logged.rfind("rifiutate")) << "one entry for the crowd";
    crowd.clear();
    for (int pass = 0; pass < 200 && server.ConnectionCount() > 0; ++pass) {
        Pump();
    }
    Client technician(server.Port());
    technician.Send("GX6 Pwyscp emhdht j3.2\r\n");
    EXPECT_EQ(technician.ReceiveUntil("\r\n", Pumping()), "accesso da remoto autorizzato\r\n");
}

}  // namespace
}  // namespace ortavel::testing

namespace ortavel::testing {
namespace {

TEST(RemotePortSettingTest, ZeroKeepsTheServerClosedAndNonsenseKeepsTheDefault)
{
    struct Case {
        const char* value;
        int port;
    } const cases[] = {{"0", 0}, {"2323", 2323}, {"70000", 23}, {"x", 23}, {"", 23}};
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("ov7.ini", std::string("[piattaforma]\r\nporta_remoto=") + c.value + "\r\n");
        const ProfileIni ini(folder / "ov7.ini");
        EXPECT_EQ(LoadPlatformSettings(ini).RemotePort, c.port) << c.value;
    }
}

}  // namespace
}  // namespace ortavel::testing
