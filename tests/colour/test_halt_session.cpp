// Halting the colour unit over telnet: the conversation on its own, then whole sessions against
// a scripted telnet peer on 127.0.0.1.
#include "colour/halt_session.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <string>

#include "colour/colour_system.h"
#include "colour/halt_conversation.h"
#include "colour_system_fixture.h"
#include "support/scripted_ui.h"

namespace ortavel::testing {
namespace {

// Telnet's commands as the peer writes them.
const std::string kIac = "\xFF";
// The peer's request for the terminal type, and below it the session's agreement, the peer's
// question for the type's name, and the answer the session is expected to give.
const std::string kDoTerminalType = "\xFF\xFD\x18";
const std::string kWillTerminalType = "\xFF\xFB\x18";
const std::string kAskTerminalType = "\xFF\xFA\x18\x01\xFF\xF0";
// Built with an explicit length of 4 because the fourth byte is zero: a plain C-string
// construction would stop there and drop everything after it.
const std::string kTerminalTypeVt100 = std::string("\xFF\xFA\x18\x00", 4) + "VT100\xFF\xF0";

// One conversation is fed the blocks in order, and both flags are checked after each block, so the
// test fixes the exact step at which each flag turns on. Here halt is requested when the shell
// prompt is answered, and the unit counts as halting only once more text than a one-character echo
// follows.
TEST(HaltConversationTest, EachPromptGetsItsAnswerAndTheHaltIsRemembered)
{
    // An empty sent string means the block gets no reply at all.
    struct Step {
        std::string received;
        std::string sent;
        bool haltRequested;
        bool unitHalting;
    } const steps[] = {
        {"Debian GNU/Linux 3.0\r\n", "", false, false},
        {"linux login: ", "root\r\n", false, false},
        {"Password: ", "48213\r\n", false, false},
        {"Last login: today\r\n", "", false, false},
        {"linux:~# ", "halt\r\n", true, false},
        // The unit's own echo of a single character does not count as an answer.
        {"h", "", true, false},
        {"\r\nBroadcast message: the system is going down\r\n", "", true, true},
        // Over: nothing more is examined.
        {"linux login: ", "", true, true},
    };
    // Shared across all steps, so the order of the array is part of the test.
    HaltConversation conversation;
    for (const Step& step : steps) {
        EXPECT_EQ(conversation.Receive(step.received), step.sent) << step.received;
        EXPECT_EQ(conversation.HaltRequested(), step.haltRequested) << step.received;
        EXPECT_EQ(conversation.UnitHalting(), step.unitHalting) << step.received;
    }
}

// A login prompt after the halt is answered again and clears both flags, and text after it no
// longer marks the unit as halting.
TEST(HaltConversationTest, ALoginPromptAfterTheHaltStartsTheLoginOver)
{
    HaltConversation conversation;
    conversation.Receive("linux:~# ");
    ASSERT_TRUE(conversation.HaltRequested());

    EXPECT_EQ(conversation.Receive("\r\nlinux login: "), "root\r\n");
    EXPECT_FALSE(conversation.HaltRequested());
    EXPECT_FALSE(conversation.UnitHalting());
    // Without "halt" pending, text is only text.
    EXPECT_EQ(conversation.Receive("Login incorrect\r\n"), "");
    EXPECT_FALSE(conversation.UnitHalting());
}

// Only the first recognised prompt of a block is answered, and prompts are matched
// case-sensitively: "Linux login: " and "password: " get no answer.
TEST(HaltConversationTest, OnlyTheFirstPromptOfABlockIsAnswered)
{
    struct Case {
        const char* block;
        const char* sent;
        bool haltRequested;
    } const cases[] = {
        {"linux:~# exit\r\nlinux login: ", "root\r\n", false},
        {"linux login: Password: ", "root\r\n", false},
        {"Password: linux:~# ", "48213\r\n", false},
        {"Linux login: ", "", false},
        {"password: ", "", false},
    };
    // A fresh conversation per case, so one block's state cannot leak into the next.
    for (const Case& c : cases) {
        HaltConversation conversation;
        EXPECT_EQ(conversation.Receive(c.block), c.sent) << c.block;
        EXPECT_EQ(conversation.HaltRequested(), c.haltRequested) << c.block;
    }
}

// Terminal-type requests are agreed to and the type is named as VT100. Every other option shown,
// whether the peer offers it or asks for it, is answered with a refusal of that same option.
TEST(HaltConversationTest, TheTerminalTypeIsVt100AndEveryOtherOptionIsRefused)
{
    struct Case {
        std::string received;
        std::string sent;
    } const cases[] = {
        {kDoTerminalType, kWillTerminalType},
        {kDoTerminalType + kAskTerminalType, kWillTerminalType + kTerminalTypeVt100},
        // Echo, suppress-go-ahead, window size: refused either way round.
        {"\xFF\xFB\x01", "\xFF\xFE\x01"},
        {"\xFF\xFD\x01", "\xFF\xFC\x01"},
        {"\xFF\xFB\x03", "\xFF\xFE\x03"},
        {"\xFF\xFD\x1F", "\xFF\xFC\x1F"},
    };
    for (const Case& c : cases) {
        HaltConversation conversation;
        EXPECT_EQ(conversation.Receive(c.received), c.sent);
    }
}

// The command sits in the middle of the prompt text. Its reply comes first, and the text on either
// side of it is still recognised as one login prompt.
TEST(HaltConversationTest, CommandsInsideABlockAreTakenOutBeforeItIsExamined)
{
    HaltConversation conversation;
    EXPECT_EQ(conversation.Receive("linux lo" + kDoTerminalType + "gin: "),
              kWillTerminalType + "root\r\n");
}

// The unit's side of the session: a listener on loopback and the one connection it accepts.
class TelnetPeer {
public:
    // Port 0 lets the system pick a free port, which Port() reads back. Listen returns nullopt
    // when it succeeds.
    TelnetPeer() { EXPECT_EQ(listener_.Listen("127.0.0.1", 0), std::nullopt); }

    int Port() const { return listener_.Port(); }

    // Accepts the session's next connection, pumping its readiness meanwhile; the one before
    // is closed.
    bool Accept(PolledReadiness& readiness)
    {
        // Dropping the old connection first lets the session see it close before the next one is
        // awaited.
        connection_.reset();
        // The session only moves forward while readiness is pumped, so accepting is retried
        // between pumps rather than tried once.
        return Until(readiness, [this] {
            SocketError error = 0;
            if (auto accepted = listener_.Accept(error)) {
                connection_ = std::make_unique<TcpConnection>(accepted->Descriptor, accepted->Peer);
            }
            return connection_ != nullptr;
        });
    }
    void Send(const std::string& bytes)
    {
        SocketError error = 0;
        // An ASSERT in a void helper only leaves Send, not the test that called it.
        ASSERT_TRUE(connection_->Write(bytes, error));
    }
    // Everything the session sent until the text has come, or what came in two seconds.
    std::string ReceiveUntil(const std::string& text, PolledReadiness& readiness)
    {
        // Reads pile up in received_ until the text appears. The timeout result is ignored, so
        // whatever arrived in time is returned anyway.
        Until(readiness, [&] {
            std::string bytes;
            SocketError error = 0;
            if (connection_->Read(4096, bytes, error) == TcpConnection::ReadOutcome::Data) {
                received_ += bytes;
            }
            return received_.find(text) != std::string::npos;
        });
        // Returns everything read and empties the buffer. Bytes that came after the text in the
        // same read are part of this result and are not kept for the next call.
        return std::exchange(received_, {});
    }
    void Close() { connection_.reset(); }

    // Pumps the session's readiness until the condition holds, for two seconds at most.
    template <typename Condition>
    static bool Until(PolledReadiness& readiness, Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) {
                return true;
            }
            readiness.Pump(5);
        }
        // Checked once more after the deadline, so the last pump's effect still counts.
        return condition();
    }

private:
    TcpListener listener_;
    std::unique_ptr<TcpConnection> connection_;
    std::string received_;
};

// Members are built in declaration order, and gate takes ui, so ui must come before it. Sessions
// made by Session() live in the test body and end before these members.
class HaltSessionTest : public ::testing::Test {
protected:
    PolledReadiness readiness;
    TelnetPeer peer;
    testing::ScriptedUi ui;
    EntryGate gate{ui};
    std::vector<bool> ended;

    std::unique_ptr<HaltSession> Session()
    {
        // Each end of a session is pushed with its halted flag, so tests can check both how often
        // it ended and how.
        return std::make_unique<HaltSession>(
            readiness, gate, [this](bool unitHalted) { ended.push_back(unitHalted); });
    }
    // Login, password and shell prompt, each answered.
    void LogInAndHalt(HaltSession& session)
    {
        ASSERT_TRUE(peer.Accept(readiness));
        peer.Send(kDoTerminalType + "Debian GNU/Linux\r\nlinux login: ");
        EXPECT_EQ(peer.ReceiveUntil("root\r\n", readiness), kWillTerminalType + "root\r\n");
        peer.Send(kAskTerminalType);
        EXPECT_EQ(peer.ReceiveUntil("\xFF\xF0", readiness), kTerminalTypeVt100);
        peer.Send("Password: ");
        EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "48213\r\n");
        peer.Send("linux:~# ");
        EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "halt\r\n");
        EXPECT_TRUE(session.HaltRequested());
        EXPECT_TRUE(ended.empty());
    }
};

// Text from the unit after the halt, longer than one character, ends the session as halted and
// stops it running.
TEST_F(HaltSessionTest, TheUnitsAnswerAfterTheHaltEndsTheSession)
{
    auto session = Session();
    ASSERT_TRUE(session->Start("127.0.0.1", peer.Port()));
    LogInAndHalt(*session);

    peer.Send("halt\r\n");
    EXPECT_TRUE(TelnetPeer::Until(readiness, [this] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_FALSE(session->Running());
}

TEST_F(HaltSessionTest, AConnectionClosedAfterTheHaltEndsTheSessionAsHalted)
{
    auto session = Session();
    ASSERT_TRUE(session->Start("127.0.0.1", peer.Port()));
    LogInAndHalt(*session);

    // A close after the halt still reports the unit as halted.
    peer.Close();
    EXPECT_TRUE(TelnetPeer::Until(readiness, [this] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<bool>{true});
}

TEST_F(HaltSessionTest, AConnectionClosedBeforeTheHaltLeavesTheWindowOpen)
{
    auto session = Session();
    ASSERT_TRUE(session->Start("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept(readiness));
    peer.Send("linux login: ");
    EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "root\r\n");

    // A close before the halt reports an end with no halt.
    peer.Close();
    EXPECT_TRUE(TelnetPeer::Until(readiness, [this] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<bool>{false});
}

TEST_F(HaltSessionTest, ARefusedConnectionEndsTheSessionWithoutAHalt)
{
    // The listener is destroyed at the end of the block, leaving a port that nobody accepts on.
    int port = 0;
    {
        TelnetPeer gone;
        port = gone.Port();
    }
    auto session = Session();
    // Start still succeeds. The refusal is reported later through the callback, with no halt.
    ASSERT_TRUE(session->Start("127.0.0.1", port));
    EXPECT_TRUE(TelnetPeer::Until(readiness, [this] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_FALSE(session->Running());
}

// While the gate's wait is in progress, the session's incoming data is kept as an event. The
// session is then destroyed before that event is drained, and running the event must neither end
// anything nor show anything.
TEST_F(HaltSessionTest, AnEventKeptPastTheSessionsEndFindsNothingToDo)
{
    // The gate keeps every event while a wait on the control unit is in progress.
    gate.BeginWait();
    auto session = Session();
    ASSERT_TRUE(session->Start("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept(readiness));
    peer.Send("linux login: ");
    ASSERT_TRUE(TelnetPeer::Until(readiness, [this] { return gate.Deferring(); }));

    session.reset();
    gate.EndWait();
    gate.DrainDeferred();
    EXPECT_FALSE(gate.Deferring());
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(ui.Shown.empty());
}

// The whole "Fine" with a unit on loopback: the window closes once the unit goes down.
class ColourHaltTest : public ColourSystemTest {
protected:
    PolledReadiness readiness;
    TelnetPeer peer;

    // Points the colour system at this test's readiness loop and at the peer's port, so
    // HaltColourUnit connects to the scripted peer.
    ColourSystemContext HaltContext()
    {
        ColourSystemContext context = Context();
        context.readiness = &readiness;
        platform.ColourTelnetPort = peer.Port();
        return context;
    }
};

// The answer true confirms the question shown. The window stays open until the unit speaks after
// the halt, then closes exactly once.
TEST_F(ColourHaltTest, YesHaltsTheUnitAndTheWindowClosesWhenItAnswers)
{
    ColourSystem colour(HaltContext());
    ui.Answers = {true};
    colour.HaltColourUnit();
    ASSERT_TRUE(peer.Accept(readiness));
    peer.Send("linux login: ");
    EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "root\r\n");
    peer.Send("Password: ");
    EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "48213\r\n");
    peer.Send("linux:~# ");
    EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "halt\r\n");
    EXPECT_EQ(ui.Closes, 0);

    peer.Send("The system is going down NOW!\r\n");
    EXPECT_TRUE(TelnetPeer::Until(readiness, [this] { return ui.Closes > 0; }));
    EXPECT_EQ(ui.Closes, 1);
    EXPECT_EQ(ui.Shown, std::vector<std::string>{"ASK Spegnere sistema Colore"});
}

TEST_F(ColourHaltTest, ASilentUnitLeavesTheWindowOpenAndASecondFineStartsOver)
{
    ColourSystem colour(HaltContext());
    // Answers go one per "Fine": the first two are confirmed and the third is refused.
    ui.Answers = {true, true, false};
    colour.HaltColourUnit();
    ASSERT_TRUE(peer.Accept(readiness));
    // A silent unit does not close the window on its own.
    readiness.Pump(50);
    EXPECT_EQ(ui.Closes, 0);
    const HaltSession* first = colour.Halt();

    colour.HaltColourUnit();
    // A second "Fine" replaces the session with a new one, which opens a new connection to the
    // peer.
    EXPECT_NE(colour.Halt(), first);
    ASSERT_TRUE(peer.Accept(readiness));
    peer.Send("linux login: ");
    EXPECT_EQ(peer.ReceiveUntil("\r\n", readiness), "root\r\n");
    EXPECT_EQ(ui.Closes, 0);

    // The third "Fine", answered no, leaves the window closed once.
    colour.HaltColourUnit();
    EXPECT_EQ(ui.Closes, 1);
}

}  // namespace
}  // namespace ortavel::testing
