/*
 * Checks how cVX40 runs the threads of its long tests through a TestThreadFactory. A recording
 * factory and thread append an event for each create, start, terminate and destroy. Each event is
 * stamped with every byte written to the scripted line so far, which shows whether a thread acted
 * before or after its command or the escape went out. A thread is started only once the unit took
 * its command. The empty-cups thread is the exception: it is created before its command. Stopping
 * a test ends and destroys its thread before the escape is written.
 */
#include <functional>

#include <gtest/gtest.h>

#include "support/fake_serial_line.h"

namespace ortavel {
namespace {

using testing::Echo;
using testing::ScriptedLink;
using testing::ScriptedSerialLine;

// These names appear in the event text; the final return covers values outside the enumeration.
const char* KindName(TestKind kind)
{
    switch (kind) {
        case TestKind::GraphicTrace:
            return "trace";
        case TestKind::EmptyCups:
            return "empty cups";
        case TestKind::LineCalibration:
            return "calibration";
        case TestKind::StoredNet:
            return "stored net";
        case TestKind::Encoder:
            return "encoder";
    }
    return "";
}

// Each event names the thread and what the unit had been sent when it happened.
using Events = std::vector<std::string>;

class RecordingThread : public TestThread {
public:
    RecordingThread(std::string name, Events& events, const ScriptedSerialLine& line)
        : name_(std::move(name)), events_(events), line_(line)
    {
    }
    // Destruction is recorded as well, so the tests see when the unit releases a thread, not only
    // when it asks it to end.
    ~RecordingThread() override { Record("destroy"); }
    void Start() override { Record("start"); }
    void Terminate() override { Record("terminate"); }

private:
    void Record(const std::string& what)
    {
        // Appends the line's whole output at this moment, which places the event against the
        // commands sent.
        events_.push_back(what + " " + name_ + " | " + line_.Written());
    }

    std::string name_;
    Events& events_;
    const ScriptedSerialLine& line_;
};

class RecordingFactory : public TestThreadFactory {
public:
    RecordingFactory(Events& events, const ScriptedSerialLine& line) : events_(events), line_(line)
    {
    }
    // Checks that the unit hands the factory its own scripted line. It records the creation, then
    // returns a thread that appends to the same event list.
    std::unique_ptr<TestThread> Create(TestKind kind, SerialLine& port) override
    {
        EXPECT_EQ(&port, &line_);
        events_.push_back(std::string("create ") + KindName(kind) + " | " + line_.Written());
        return std::make_unique<RecordingThread>(KindName(kind), events_, line_);
    }

private:
    Events& events_;
    const ScriptedSerialLine& line_;
};

// The events outlive the link, whose destruction still ends its threads.
struct ThreadEventsHolder {
    Events ThreadEvents;
};

enum class UnitBehaviour { Answers, Silent };

// Base classes are built in declaration order and destroyed in reverse. ThreadEvents is therefore
// built before the link and destroyed after it, and stays alive while the unit's destruction
// records its last events.
struct LinkWithThreads : ThreadEventsHolder, ScriptedLink {
    explicit LinkWithThreads(UnitBehaviour behaviour = UnitBehaviour::Answers)
    {
        Unit.SetTestThreadFactory(std::make_unique<RecordingFactory>(ThreadEvents, *Line));
        // A silent unit echoes nothing, so no start command is confirmed, and returning here
        // scripts no replies.
        if (behaviour == UnitBehaviour::Silent) {
            Line->DefaultEcho = Echo::Nothing();
            Line->CarriageReturnEcho = Echo::Nothing();
            return;
        }
        // The stored-net and encoder starts need a reply, and each gets its own command back.
        Line->Answer("S\r", "S\r");
        Line->Answer("T\r", "T\r");
    }
};

using Start = std::function<bool(cVX40&)>;

// Keep these rows in the same order as kStops, because the stop tests pair the two tables by
// index.
const struct StartCase {
    TestKind kind;
    Start start;
    std::string line;
} kStarts[] = {
    {TestKind::GraphicTrace, [](cVX40& u) { return u.StartGraphicTrace("1300"); }, "O1300\r"},
    {TestKind::EmptyCups, [](cVX40& u) { return u.StartEmptyCupsTest("010"); }, "N010\r"},
    {TestKind::LineCalibration, [](cVX40& u) { return u.StartLineCalibration("251"); }, "P251\r"},
    {TestKind::StoredNet, [](cVX40& u) { return u.StartStoredNetTest(); }, "S\r"},
    {TestKind::Encoder, [](cVX40& u) { return u.StartEncoderTest(); }, "T\r"},
};

TEST(TestStart, ThreadStartsOnceTheUnitTookTheCommand)
{
    for (const StartCase& c : kStarts) {
        const std::string name = KindName(c.kind);
        LinkWithThreads link;
        ASSERT_TRUE(c.start(link.Unit)) << name;
        // Only the empty-cups thread exists before its command goes out.
        const std::string created = c.kind == TestKind::EmptyCups ? "" : c.line;
        EXPECT_EQ(link.ThreadEvents,
                  (Events{"create " + name + " | " + created, "start " + name + " | " + c.line}));
        EXPECT_NE(link.Unit.CurrentTest(c.kind), nullptr) << name;
    }
}

TEST(TestStart, RefusedCommandStartsNoThread)
{
    for (const StartCase& c : kStarts) {
        const std::string name = KindName(c.kind);
        LinkWithThreads link(UnitBehaviour::Silent);
        EXPECT_FALSE(c.start(link.Unit)) << name;
        // The empty-cups thread exists before its command goes out. A refused start therefore
        // leaves it created, never started, and still held by the unit.
        if (c.kind == TestKind::EmptyCups) {
            EXPECT_EQ(link.ThreadEvents, Events{"create empty cups | "});
            EXPECT_NE(link.Unit.CurrentTest(c.kind), nullptr);
        } else {
            EXPECT_TRUE(link.ThreadEvents.empty()) << name;
            EXPECT_EQ(link.Unit.CurrentTest(c.kind), nullptr) << name;
        }
    }
}

// Only the stop ends the leftover empty-cups thread: it terminates and destroys it, and the unit
// then holds nothing for that test.
TEST(TestStart, UnstartedEmptyCupsThreadIsEndedByTheStop)
{
    LinkWithThreads link(UnitBehaviour::Silent);
    ASSERT_FALSE(link.Unit.StartEmptyCupsTest("010"));
    const std::string sent = link.Line->Written();
    link.Operator.Shown.clear();

    link.Unit.StopEmptyCupsTest();

    EXPECT_EQ(link.ThreadEvents, (Events{"create empty cups | ", "terminate empty cups | " + sent,
                                         "destroy empty cups | " + sent}));
    EXPECT_EQ(link.Unit.CurrentTest(TestKind::EmptyCups), nullptr);
}

// The old thread is terminated and destroyed only after the second command has been written. Then
// a new thread is created and started.
TEST(TestStart, NewStartReplacesTheThreadOfTheSameTest)
{
    LinkWithThreads link;
    ASSERT_TRUE(link.Unit.StartGraphicTrace("1300"));
    ASSERT_TRUE(link.Unit.StartGraphicTrace("2300"));
    const std::string both = "O1300\rO2300\r";
    EXPECT_EQ(link.ThreadEvents, (Events{"create trace | O1300\r", "start trace | O1300\r",
                                         "terminate trace | " + both, "destroy trace | " + both,
                                         "create trace | " + both, "start trace | " + both}));
}

// The stop's result, or true for the stops that report nothing.
using Stop = std::function<bool(cVX40&)>;

const struct StopCase {
    TestKind kind;
    Stop stop;
    // Whether the stop writes an escape even when no thread is running; only the encoder stop does
    // not.
    bool sendsEscapeWithoutThread;
    // Whether the stop returns false when no thread is held. The empty-cups and line-calibration
    // stops return nothing and are wrapped to give true.
    bool reportsThread;
} kStops[] = {
    {TestKind::GraphicTrace, [](cVX40& u) { return u.StopGraphicTrace(); }, true, true},
    {TestKind::EmptyCups, [](cVX40& u) { return u.StopEmptyCupsTest(), true; }, true, false},
    {TestKind::LineCalibration, [](cVX40& u) { return u.StopLineCalibration(), true; }, true,
     false},
    {TestKind::StoredNet, [](cVX40& u) { return u.StopStoredNetTest(); }, true, true},
    {TestKind::Encoder, [](cVX40& u) { return u.StopEncoderTest(); }, false, true},
};

TEST(TestStop, ThreadIsEndedBeforeTheEscapeAndThenForgotten)
{
    // An indexed loop, so that each stop runs after the matching start from kStarts.
    for (std::size_t index = 0; index < std::size(kStops); ++index) {
        const StopCase& c = kStops[index];
        const std::string name = KindName(c.kind);
        LinkWithThreads link;
        ASSERT_TRUE(kStarts[index].start(link.Unit)) << name;
        const std::string sent = link.Line->Written();
        link.ThreadEvents.clear();

        EXPECT_TRUE(c.stop(link.Unit)) << name;

        // Gone before ESC: its last read would otherwise take the echo of ESC.
        EXPECT_EQ(link.ThreadEvents,
                  (Events{"terminate " + name + " | " + sent, "destroy " + name + " | " + sent}));
        EXPECT_EQ(link.Line->Written(), sent + "\x1b") << name;
        EXPECT_EQ(link.Unit.CurrentTest(c.kind), nullptr) << name;
        EXPECT_TRUE(link.Operator.Shown.empty()) << name;
        EXPECT_EQ(link.Logged(), "") << name;
    }
}

TEST(TestStop, WithoutThread)
{
    for (const StopCase& c : kStops) {
        const std::string name = KindName(c.kind);
        ScriptedLink link;
        // With no thread, a stop that reports its thread returns false, and the others give true.
        EXPECT_EQ(c.stop(link.Unit), !c.reportsThread) << name;
        EXPECT_EQ(link.Line->Written(), c.sendsEscapeWithoutThread ? "\x1b" : "") << name;
        EXPECT_TRUE(link.Operator.Shown.empty()) << name;
    }
}

// With no factory the command still succeeds, but no thread is held. The later stop therefore
// returns false while still writing the escape.
TEST(TestStart, WithoutFactoryTheCommandStillGoesOut)
{
    ScriptedLink link;
    EXPECT_TRUE(link.Unit.StartGraphicTrace("1300"));
    EXPECT_EQ(link.Unit.CurrentTest(TestKind::GraphicTrace), nullptr);
    EXPECT_FALSE(link.Unit.StopGraphicTrace());
    EXPECT_EQ(link.Line->Written(), "O1300\r\x1b");
}

// The factory is set directly on a plain link here, so the events vector declared outside the
// block must outlive the link.
TEST(TestStop, DestroyingTheLinkEndsARunningThread)
{
    Events events;
    {
        ScriptedLink link;
        link.Unit.SetTestThreadFactory(std::make_unique<RecordingFactory>(events, *link.Line));
        ASSERT_TRUE(link.Unit.StartGraphicTrace("1300"));
        events.clear();
    }
    EXPECT_EQ(events, (Events{"terminate trace | O1300\r", "destroy trace | O1300\r"}));
}

TEST(EncoderTest, ReplyIsKeptAsTheTestHeader)
{
    LinkWithThreads link;
    // Answers for T queue behind the fixture's reply, so the first start gets T\r and the second
    // gets T123\r. The header keeps the whole reply, carriage return included.
    link.Line->Answer("T\r", "T123\r");  // after the fixture's own answer
    ASSERT_TRUE(link.Unit.StartEncoderTest());
    EXPECT_EQ(link.Unit.EncoderTestHeader(), "T\r");
    ASSERT_TRUE(link.Unit.StartEncoderTest());
    EXPECT_EQ(link.Unit.EncoderTestHeader(), "T123\r");
}

}  // namespace
}  // namespace ortavel
