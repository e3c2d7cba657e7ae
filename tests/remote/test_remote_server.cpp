// The server on real loopback sockets, pumped by hand on a virtual clock: connections counted
// and bounded, what a hostile client can do, and replies on the wire.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "config/platform_settings.h"
#include "config/profile_ini.h"
#include "platform/readiness_watch.h"
#include "remote/remote_server.h"
#include "support/fake_serial_line.h"

#include "operator/entry_gate.h"
#include "remote_fixture.h"

namespace ortavel::testing {
namespace {

// A blocking client of the test's own.
class Client {
public:
    // A receive buffer given is set before connecting, so that the window stays that small.
    explicit Client(int port, int receiveBuffer = 0)
        : descriptor_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        if (receiveBuffer > 0) {
            ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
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
    // What the socket takes now, without waiting.
    void Offer(std::string_view bytes)
    {
        ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    // Whether the server closed the connection (what it sent before is read and dropped).
    bool ClosedByServer(const std::function<void()>& pump)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pump();
            char buffer[4096];
            const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                return true;
            }
        }
        return false;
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

    // Time passes as Timer1 would see it.
    void Wait(LinkClock::Duration duration)
    {
        clock.Wait(duration);
        server.Tick();
        Pump();
    }
    std::string LogIn(Client& client)
    {
        client.Send(std::string(kRemoteGreeting) + "\r\n");
        return client.ReceiveUntil("\r\n", Pumping());
    }
    std::size_t Logged(std::string_view text)
    {
        const std::string logged = link.Logged();
        std::size_t count = 0;
        for (auto at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    VirtualClock clock;
    PolledReadiness readiness;
    EntryGate gate{link.Operator};
    RemoteConsent consent{events};
    RemoteServer server{session, link.Log, events, clock, consent};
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
    RemoteServer second(session, link.Log, events, clock, consent);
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
        ASSERT_TRUE(session.LoggedIn(1));
    }
    for (int pass = 0; pass < 100 && server.ConnectionCount() > 0; ++pass) {
        Pump();
    }
    EXPECT_EQ(server.ConnectionCount(), 0U);
    EXPECT_FALSE(session.LoggedIn(1));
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
    EXPECT_LE(Logged("rifiutate"), 1U) << "one entry for the crowd at most";
    crowd.clear();
    for (int pass = 0; pass < 200 && server.ConnectionCount() > 0; ++pass) {
        Pump();
    }
    Client technician(server.Port());
    technician.Send("GX6 Pwyscp emhdht j3.2\r\n");
    EXPECT_EQ(technician.ReceiveUntil("\r\n", Pumping()), "accesso da remoto autorizzato\r\n");
}

// A newcomer neither inherits the technician's login nor ends it.
TEST_F(RemoteServerTest, EachConnectionLogsInOnItsOwn)
{
    Client technician(server.Port());
    ASSERT_EQ(LogIn(technician), "accesso da remoto autorizzato\r\n");
    Client stranger(server.Port());
    stranger.Send("status\r\n");
    EXPECT_EQ(stranger.ReceiveUntil("\r\n", Pumping()), "accesso da remoto non autorizzato\r\n");
    technician.Send("rundir\r\n");
    EXPECT_EQ(technician.ReceiveUntil("OK\r\n", Pumping()), "/opt/ortavel/bin/ortavel\r\nOK\r\n");
    EXPECT_TRUE(session.Panel().Visible);
}

// A client that sends and never reads fills what waits for it: it is dropped, logged once,
// and the next client is served.
TEST_F(RemoteServerTest, APeerThatStopsReadingIsDroppedAndTheServerGoesOn)
{
    Client silent(server.Port(), 4096);
    ASSERT_EQ(LogIn(silent), "accesso da remoto autorizzato\r\n");
    std::string block = "req_cfg\r\n";
    block.resize(4096, 'x');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server.ConnectionCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        for (int count = 0; count < 16; ++count) {
            silent.Offer(block);
            readiness.Pump(1);
        }
        Wait(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(server.ConnectionCount(), 0U);
    EXPECT_EQ(Logged("chiusa: non legge"), 1U);
    EXPECT_FALSE(session.Panel().Visible);
    Client technician(server.Port());
    EXPECT_EQ(LogIn(technician), "accesso da remoto autorizzato\r\n");
}

// Wrong greetings in 4 KB blocks from a client that never reads: the connection goes after its
// attempts, its address waits, longer the second time, and the log has the first refusal of the
// minute and then the count.
TEST_F(RemoteServerTest, WrongGreetingsCloseTheConnectionAndTheAddressWaits)
{
    std::string block = "wrong\r\n";
    block.resize(4096, 'x');
    Client guesser(server.Port(), 4096);
    Pump();
    ASSERT_EQ(server.ConnectionCount(), 1U);
    for (int attempt = 0; attempt < 50 && server.ConnectionCount() == 1; ++attempt) {
        guesser.Offer(block);
        Pump();
    }
    EXPECT_TRUE(guesser.ClosedByServer(Pumping()));
    EXPECT_EQ(server.ConnectionCount(), 0U);

    Client early(server.Port());
    EXPECT_TRUE(early.ClosedByServer(Pumping())) << "the address waits";
    Wait(kFirstLoginWait);
    Client later(server.Port());
    for (int attempt = 0; attempt < kMostLoginFailures; ++attempt) {
        later.Send("wrong\r\n");
        later.ReceiveUntil("autorizzato\r\n", Pumping());
    }
    EXPECT_TRUE(later.ClosedByServer(Pumping()));
    Wait(kFirstLoginWait);
    Client tooEarly(server.Port());
    EXPECT_TRUE(tooEarly.ClosedByServer(Pumping())) << "the second wait is longer";
    Wait(kFirstLoginWait);
    Client technician(server.Port());
    EXPECT_EQ(LogIn(technician), "accesso da remoto autorizzato\r\n");

    EXPECT_EQ(Logged(": non autorizzato"), 1U);
    Wait(kRefusalReportPeriod);
    EXPECT_EQ(Logged(" accessi remoti rifiutati da 127.0.0.1\r\n"), 1U);
    EXPECT_EQ(Logged(" 7 accessi remoti rifiutati da 127.0.0.1\r\n"), 1U) << link.Logged();
}

// Idle connections hold no place: a newcomer takes the oldest one's, and one that does not log
// in within its minute is closed, while a technician logged in stays.
TEST_F(RemoteServerTest, ConnectionsThatDoNotLogInGiveWay)
{
    std::vector<std::unique_ptr<Client>> idle;
    for (std::size_t count = 0; count < kMostRemoteConnections; ++count) {
        idle.push_back(std::make_unique<Client>(server.Port()));
        Pump();
    }
    Client technician(server.Port());
    EXPECT_EQ(LogIn(technician), "accesso da remoto autorizzato\r\n");
    EXPECT_EQ(server.ConnectionCount(), kMostRemoteConnections);
    EXPECT_TRUE(idle.front()->ClosedByServer(Pumping())) << "the oldest gave its place";

    Wait(kLoginPatience - std::chrono::seconds(1));
    EXPECT_EQ(server.ConnectionCount(), kMostRemoteConnections);
    Wait(std::chrono::seconds(1));
    EXPECT_EQ(server.ConnectionCount(), 1U);
    EXPECT_TRUE(idle.back()->ClosedByServer(Pumping()));
    technician.Send("rundir\r\n");
    EXPECT_EQ(technician.ReceiveUntil("OK\r\n", Pumping()), "/opt/ortavel/bin/ortavel\r\nOK\r\n");
}

// The installation asks for the operator's consent: the server listens anew so.
class RemoteConsentServerTest : public RemoteServerTest {
protected:
    RemoteConsentServerTest()
    {
        PlatformSettings platform;
        platform.RemoteBindAddress = "127.0.0.1";
        platform.RemotePort = FreePort();
        platform.RemoteAssistanceOnConsent = true;
        server.Start(platform, readiness, gate, link.Operator);
    }

    void SwitchOn() { consent.SwitchOn(clock.Now(), {2026, 5, 4, 10, 32, 0}); }
    std::size_t Recorded(std::string_view text) const
    {
        return static_cast<std::size_t>(std::count_if(
            events.Lines.begin(), events.Lines.end(),
            [text](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

// Without the consent the right greeting gets what a wrong one gets, so the wire tells a
// guesser nothing; the log has the refusal as for a wrong greeting and the events say why.
TEST_F(RemoteConsentServerTest, RefusedWhileOffAcceptedWhileOnAndClosedWhenTheHourEnds)
{
    Client early(server.Port());
    EXPECT_EQ(LogIn(early), "accesso da remoto non autorizzato\r\n");
    EXPECT_FALSE(session.Panel().Visible);
    EXPECT_EQ(Logged("accesso remoto da 127.0.0.1:"), 1U);
    EXPECT_EQ(Logged(": non autorizzato\r\n"), 1U);
    EXPECT_EQ(Recorded("remoto avviso Accesso remoto rifiutato: assistenza non attivata "
                       "(127.0.0.1:"),
              1U);

    SwitchOn();
    Client technician(server.Port());
    ASSERT_EQ(LogIn(technician), "accesso da remoto autorizzato\r\n");
    Wait(kRemoteConsentLength - std::chrono::seconds(1));
    technician.Send("rundir\r\n");
    EXPECT_EQ(technician.ReceiveUntil("OK\r\n", Pumping()), "/opt/ortavel/bin/ortavel\r\nOK\r\n");

    Wait(std::chrono::seconds(1));
    EXPECT_TRUE(technician.ClosedByServer(Pumping())) << "the hour is over";
    EXPECT_FALSE(session.Panel().Visible);
    Client late(server.Port());
    EXPECT_EQ(LogIn(late), "accesso da remoto non autorizzato\r\n");
    EXPECT_EQ(Recorded("assistenza non attivata"), 2U);
}

// Switching off closes every technician logged in at once, and a test he left running ends.
TEST_F(RemoteConsentServerTest, SwitchingOffClosesTheTechniciansAndTheirTest)
{
    SwitchOn();
    Client first(server.Port());
    Client second(server.Port());
    Client stranger(server.Port());
    ASSERT_EQ(LogIn(first), "accesso da remoto autorizzato\r\n");
    ASSERT_EQ(LogIn(second), "accesso da remoto autorizzato\r\n");
    first.Send("test_celle\r\n");
    first.ReceiveUntil("OK\r\n", Pumping());
    ASSERT_EQ(session.TestMode(), RemoteTestMode::LoadCells);

    consent.SwitchOff();
    server.CloseWithoutConsent();
    EXPECT_EQ(server.ConnectionCount(), 1U) << "a connection not logged in has nothing to lose";
    EXPECT_TRUE(first.ClosedByServer(Pumping()));
    EXPECT_TRUE(second.ClosedByServer(Pumping()));
    EXPECT_EQ(session.TestMode(), RemoteTestMode::None);
    EXPECT_FALSE(session.Panel().Visible);
    EXPECT_EQ(LogIn(stranger), "accesso da remoto non autorizzato\r\n");
}

// A refusal for want of consent counts as a wrong greeting: three close the connection and the
// address waits, as the wire would show for a guesser.
TEST_F(RemoteConsentServerTest, RefusalsWithoutConsentCountAsWrongGreetings)
{
    Client technician(server.Port());
    for (int attempt = 0; attempt < kMostLoginFailures; ++attempt) {
        EXPECT_EQ(LogIn(technician), "accesso da remoto non autorizzato\r\n");
    }
    EXPECT_TRUE(technician.ClosedByServer(Pumping()));
    SwitchOn();
    Client again(server.Port());
    EXPECT_TRUE(again.ClosedByServer(Pumping())) << "the address waits";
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
