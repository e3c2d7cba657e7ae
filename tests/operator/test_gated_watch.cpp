#include "operator/gated_watch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace ortavel {
namespace {

// A client's connection: the test writes into one end, the watched end is read by the program.
class Connection {
public:
    Connection()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends_.data()) != 0) {
            ADD_FAILURE() << "socketpair";
        }
    }
    ~Connection()
    {
        for (int end : ends_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Watched() const { return ends_[0]; }
    void Send(char byte) { EXPECT_EQ(::write(ends_[1], &byte, 1), 1); }
    // Everything that has arrived, as a server's read takes it.
    std::string ReadAll()
    {
        std::string bytes;
        std::array<char, 256> buffer{};
        for (ssize_t got = 0; (got = ::read(ends_[0], buffer.data(), buffer.size())) > 0;) {
            bytes.append(buffer.data(), static_cast<std::size_t>(got));
        }
        return bytes;
    }

private:
    std::array<int, 2> ends_{-1, -1};
};

// Three clients, each watched through the gate; a read records what it took.
class GatedWatchTest : public ::testing::Test {
protected:
    static constexpr int kClients = 3;

    GatedWatchTest()
    {
        gate.SetDrainScheduler([] {});
        for (int client = 0; client < kClients; ++client) {
            Watch(client);
        }
    }

    void Watch(int client)
    {
        watches[client] = std::make_unique<GatedWatch>(
            readiness, gate, connections[client].Watched(), [this, client] {
                ++reads[client];
                received[client] += connections[client].ReadAll();
            });
    }

    testing::ScriptedUi ui;
    EntryGate gate{ui};
    PolledReadiness readiness;
    std::array<Connection, kClients> connections;
    std::array<std::unique_ptr<GatedWatch>, kClients> watches;
    std::array<int, kClients> reads{};
    std::array<std::string, kClients> received;
};

TEST_F(GatedWatchTest, OutsideWaitsEachArrivalIsReadAtOnce)
{
    connections[0].Send('a');
    EXPECT_TRUE(readiness.Pump(0));
    connections[0].Send('b');
    EXPECT_TRUE(readiness.Pump(0));
    EXPECT_EQ(reads[0], 2);
    EXPECT_EQ(received[0], "ab");
    EXPECT_FALSE(gate.Deferring());
}

// Far more arrivals than sources during one wait: one read kept for each source, and the watch
// stays quiet until it runs, so the waiting loop is not woken for bytes already announced.
TEST_F(GatedWatchTest, ManyArrivalsDuringAWaitKeepOneReadPerSourceAndLoseNothing)
{
    gate.BeginWait();
    for (int round = 0; round < 20; ++round) {
        for (Connection& connection : connections) {
            connection.Send(static_cast<char>('a' + round));
        }
        EXPECT_EQ(readiness.Pump(0), round == 0) << "round " << round;
    }
    gate.EndWait();
    EXPECT_EQ(reads, (std::array<int, kClients>{}));

    gate.DrainDeferred();
    EXPECT_EQ(reads, (std::array<int, kClients>{1, 1, 1}));
    for (const std::string& bytes : received) {
        EXPECT_EQ(bytes, "abcdefghijklmnopqrst");
    }
    EXPECT_FALSE(gate.Deferring());

    // The clients that stay are watched again: their next byte is read at once.
    connections[1].Send('u');
    EXPECT_TRUE(readiness.Pump(0));
    EXPECT_EQ(reads, (std::array<int, kClients>{1, 2, 1}));
    EXPECT_EQ(received[1], "abcdefghijklmnopqrstu");
}

// The same, wait after wait: each wait keeps at most one read per source.
TEST_F(GatedWatchTest, EachWaitKeepsAtMostOneReadPerSource)
{
    for (int wait = 0; wait < 5; ++wait) {
        gate.BeginWait();
        connections[2].Send('x');
        readiness.Pump(0);
        connections[2].Send('y');
        readiness.Pump(0);
        gate.EndWait();
        gate.DrainDeferred();
    }
    EXPECT_EQ(reads[2], 5);
    EXPECT_EQ(received[2], "xyxyxyxyxy");
}

// A source that goes while its read is kept (its connection dropped by another entry): that
// read does nothing, the others run.
TEST_F(GatedWatchTest, ReadKeptForADestroyedWatchDoesNothing)
{
    gate.BeginWait();
    connections[0].Send('a');
    connections[1].Send('b');
    readiness.Pump(0);
    gate.EndWait();
    watches[0].reset();
    gate.DrainDeferred();
    EXPECT_EQ(reads, (std::array<int, kClients>{0, 1, 0}));
}

// The read may drop its own watch, as a server does with a connection that closed.
TEST_F(GatedWatchTest, ReadMayDestroyItsOwnWatch)
{
    watches[0] = std::make_unique<GatedWatch>(readiness, gate, connections[0].Watched(), [this] {
        ++reads[0];
        watches[0].reset();
    });
    gate.BeginWait();
    connections[0].Send('a');
    readiness.Pump(0);
    gate.EndWait();
    gate.DrainDeferred();
    connections[0].Send('b');
    EXPECT_FALSE(readiness.Pump(0));
    EXPECT_EQ(reads[0], 1);
}

}  // namespace
}  // namespace ortavel
