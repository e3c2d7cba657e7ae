/*
 * Tests drive a ScriptedLink, whose scripted serial line records each write with its time and
 * plays back echoes and arriving bytes on a simulated clock. They exercise the unit's Transact,
 * AwaitReply, Open and command-sending calls. Each test checks the exact text written, the elapsed
 * simulated time, what the operator was shown and what was logged. SilenceTheUnit makes every
 * character's echo wait run out. SetEchoOfWrite scripts the echo of one write by its zero-based
 * index, where each character and each carriage return is a separate write.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "support/fake_serial_line.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using namespace std::chrono_literals;
using testing::Echo;
using testing::kLogStamp;
using testing::ScriptedLink;

// Turns an offset from the start of the simulated clock into a time point, used both to schedule
// arrivals and to compare recorded write times.
constexpr LinkClock::TimePoint At(LinkClock::Duration since)
{
    return LinkClock::TimePoint{since};
}

void SilenceTheUnit(testing::ScriptedSerialLine& line)
{
    // Both echoes are cleared because the carriage return's echo is scripted separately from the
    // other characters.
    line.DefaultEcho = Echo::Nothing();
    line.CarriageReturnEcho = Echo::Nothing();
}

TEST(Transact, StatusLineWithoutEchoGoesThroughAfterOneEchoWait)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);

    EXPECT_FALSE(link.Unit.RequestStatus());

    // The missing echo of "A" costs one wait and a carriage return that completes the line;
    // the reply then times out after one silent read. Status failures are silent.
    ASSERT_EQ(link.Line->Writes().size(), 2u);
    EXPECT_EQ(link.Line->Writes()[0].text, "A");
    EXPECT_EQ(link.Line->Writes()[1].text, "\r");
    EXPECT_EQ(link.Line->Writes()[1].at, At(kEchoWait));
    // The total is the missed echo of "A", then ReplyTimeout(10), then one more silent read of 601
    // ms, the same read length the AwaitReply deadline cases show.
    EXPECT_EQ(link.Elapsed(), kEchoWait + ReplyTimeout(10) + 601ms);
    EXPECT_TRUE(link.Operator.Shown.empty());
    EXPECT_EQ(link.Logged(), "");
}

TEST(Transact, ExtendedStatusLineWithoutEchoIsGivenUpAndFollowedByEscape)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);

    EXPECT_FALSE(link.Unit.RequestStatusExtended());

    // Each of five attempts writes "A", waits out its echo and closes with a carriage return; the
    // line is then abandoned and an escape line follows, which costs one more wait: 5 + 1 = 6 echo
    // waits.
    EXPECT_EQ(link.Line->Written(), "A\rA\rA\rA\rA\r\x1b\r");
    EXPECT_EQ(link.Elapsed(), 6 * kEchoWait);
    EXPECT_TRUE(link.Operator.Shown.empty());
    EXPECT_EQ(link.Logged(), "");
}

TEST(Transact, VersionLineWithoutEchoFailsAfterFiveAttempts)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);

    EXPECT_FALSE(link.Unit.RequestVersion());

    // Same five attempts of one character plus carriage return as above, but no escape line
    // follows the version request.
    EXPECT_EQ(link.Line->Written(), ">\r>\r>\r>\r>\r");
    EXPECT_EQ(link.Elapsed(), 5 * kEchoWait);  // 8.64 s
    EXPECT_TRUE(link.Operator.Shown.empty());
}

TEST(Transact, EchoOfEachCharacter)
{
    // A late or wrong echo before the last data character abandons the attempt: a carriage return
    // closes it after one wait and the line is written again ("A\rABC\r", "AB\rABC\r"). A stray
    // byte ahead of the right echo costs nothing, and the final carriage return's echo is never
    // awaited. The 1 s echo passing and the 2 s one failing put kEchoWait between those two
    // values.
    const struct {
        const char* name;
        std::size_t index;  // of the written character whose echo is scripted
        Echo echo;
        std::string_view written;
        LinkClock::Duration elapsed;
    } cases[] = {
        {"echo at once", 0, Echo::Same(), "ABC\r", 0ms},
        {"late echo within the wait", 0, Echo::Same(1s), "ABC\r", 1s},
        {"echo after the wait", 0, Echo::Same(2s), "A\rABC\r", kEchoWait},
        {"stray byte before the echo", 0, Echo::Instead("xA"), "ABC\r", 0ms},
        {"wrong echo before the last data character", 1, Echo::Instead("x"), "AB\rABC\r",
         kEchoWait},
        {"wrong echo on the last data character", 2, Echo::Instead("x"), "ABC\r", kEchoWait},
        {"no echo of the carriage return", 3, Echo::Nothing(), "ABC\r", 0ms},
    };
    // Each case builds a fresh link, so scripted echoes, written text and the clock all start
    // over.
    for (const auto& c : cases) {
        ScriptedLink link;
        link.Line->SetEchoOfWrite(c.index, c.echo);
        EXPECT_TRUE(link.Unit.Transact("ABC\r", TransactMode::CharacterEcho)) << c.name;
        EXPECT_EQ(link.Line->Written(), c.written) << c.name;
        EXPECT_EQ(link.Elapsed(), c.elapsed) << c.name;
    }
}

TEST(Transact, WrongEchoOnTheLastDataCharacterIsCompletedByTheExtraCarriageReturn)
{
    ScriptedLink link;
    link.Line->SetEchoOfWrite(2, Echo::Instead("x"));
    EXPECT_TRUE(link.Unit.Transact("ABC\r", TransactMode::CharacterEcho));
    // A wrong echo on the last data character costs one wait but no retry: the carriage return,
    // sent at kEchoWait, completes the line and it counts as delivered.
    ASSERT_EQ(link.Line->Writes().size(), 4u);
    EXPECT_EQ(link.Line->Writes()[3].text, "\r");
    EXPECT_EQ(link.Line->Writes()[3].at, At(kEchoWait));
}

TEST(Transact, OneCharacterAndEmptyLinesAlwaysGoThrough)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);
    // An empty line writes nothing and succeeds at once.
    EXPECT_TRUE(link.Unit.Transact("", TransactMode::CharacterEcho));
    EXPECT_EQ(link.Line->Written(), "");
    // StopTest sends a one-character escape line; with no echo it still succeeds, after a single
    // wait.
    EXPECT_TRUE(link.Unit.StopTest());
    EXPECT_EQ(link.Line->Written(), "\x1b\r");
    EXPECT_EQ(link.Elapsed(), kEchoWait);
}

// A line that cannot be written is not delivered: every attempt fails at once, without waits.
TEST(Transact, FailedWritesFailTheLine)
{
    ScriptedLink link;
    link.Line->WritesSucceed = false;
    EXPECT_FALSE(link.Unit.Transact("ABC\r", TransactMode::CharacterEcho));
    // Even a one-character line fails when writes fail, unlike the silent-unit case above.
    EXPECT_FALSE(link.Unit.Transact("\x1b", TransactMode::CharacterEcho));
    EXPECT_EQ(link.Elapsed(), 0ms);
}

TEST(Transact, CarriageReturnInsideALineUsesUpTheAttempts)
{
    ScriptedLink link;
    // Each attempt writes only up to the first carriage return, so "CD" never goes out and all
    // five attempts fail.
    EXPECT_FALSE(link.Unit.Transact("AB\rCD\r", TransactMode::CharacterEcho));
    EXPECT_EQ(link.Line->Written(), "AB\rAB\rAB\rAB\rAB\r");
}

TEST(Transact, WholeLineEcho)
{
    const struct {
        const char* name;
        Echo carriageReturnEcho;
        std::string_view written;
        LinkClock::Duration elapsed;
    } cases[] = {
        {"exact echo", Echo::Same(), "(1234\r", 1ms},
        {"echo with an extra line feed", Echo::Instead("\r\n"), "(1234\r\r", kEchoWait},
        {"echo without the carriage return", Echo::Nothing(), "(1234\r\r", kEchoWait},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        // Write 5 is the closing carriage return. When its echo is missing or is more than a
        // carriage return, one extra carriage return goes out after kEchoWait and the line still
        // succeeds.
        link.Line->SetEchoOfWrite(5, c.carriageReturnEcho);
        EXPECT_TRUE(link.Unit.Transact("(1234\r", TransactMode::LineEcho)) << c.name;
        EXPECT_EQ(link.Line->Written(), c.written) << c.name;
        EXPECT_GE(link.Elapsed(), c.elapsed) << c.name;
        EXPECT_LT(link.Elapsed(), c.elapsed + 13ms) << c.name;  // within one chunk read
    }
}

TEST(AwaitReply, ChunksAreJoinedIntoOneReply)
{
    ScriptedLink link;
    // The first chunk has no carriage return, so reading continues until the second chunk arrives
    // at 100 ms; reading it ends the wait at 101 ms.
    link.Line->Arrive("1234", At(0ms));
    link.Line->Arrive("5\r", At(100ms));
    std::string reply;
    EXPECT_TRUE(link.Unit.AwaitReply(kIdentificationTimeout, {}, reply));
    EXPECT_EQ(reply, "12345\r");
    EXPECT_EQ(link.Elapsed(), 101ms);
}

TEST(AwaitReply, ReplyMustHoldTheRequiredText)
{
    ScriptedLink link;
    // The lone carriage return is a complete reply without "T", so reading goes on, and the result
    // keeps both parts joined.
    link.Line->Arrive("\r", At(0ms));
    link.Line->Arrive("T123\r", At(50ms));
    std::string reply;
    EXPECT_TRUE(link.Unit.AwaitReply(kIdentificationTimeout, "T", reply));
    EXPECT_EQ(reply, "\rT123\r");
}

TEST(AwaitReply, DeadlineIsLookedAtOnlyBetweenFullReads)
{
    const struct {
        long long count;
        LinkClock::Duration elapsed;
    } cases[] = {
        {kStatusTimeout, 601ms},     // 172.8 ms: one silent read
        {kCellTestTimeout, 1803ms},  // 1 296 ms: three
    };
    // A read lasts 601 ms and the deadline is checked only after it. A 172.8 ms timeout is passed
    // after the first read. With 1 296 ms, 601 and 1 202 are still under it and 1 803 is past it,
    // so three reads run.
    for (const auto& c : cases) {
        ScriptedLink link;
        std::string reply = "old";
        EXPECT_FALSE(link.Unit.AwaitReply(c.count, {}, reply));
        // A failed wait replaces what the caller passed in, so "old" becomes empty.
        EXPECT_EQ(reply, "");
        EXPECT_EQ(link.Elapsed(), c.elapsed) << c.count;
    }
}

TEST(AwaitReply, ReplyWithoutCarriageReturnIsNoReply)
{
    ScriptedLink link;
    link.Line->Arrive("1234", At(0ms));
    std::string reply;
    EXPECT_FALSE(link.Unit.AwaitReply(kIdentificationTimeout, {}, reply));
    // Text without the closing carriage return stays in reply even though the call fails.
    EXPECT_EQ(reply, "1234");
}

TEST(Open, DiscardsWhatTheUnitSentBefore)
{
    ScriptedLink link;
    link.Line->Arrive("4051259321xxxx\rstray", At(0ms));
    // Open drains whatever the unit sent beforehand, the complete line and the stray tail alike.
    EXPECT_TRUE(link.Unit.Open());
    EXPECT_EQ(link.Line->PendingBytes(), 0u);
    EXPECT_EQ(link.Line->Opens, 1);
    // The Opens and Closes counters confirm the port was opened once and closed once.
    EXPECT_TRUE(link.Unit.Close());
    EXPECT_EQ(link.Line->Closes, 1);
}

TEST(Open, UnitThatNeverStopsSendingDoesNotHoldUpTheOpening)
{
    ScriptedLink link;
    // 20 000 bytes, one every 0.5 ms, keep arriving for 10 s.
    for (int byte = 0; byte < 20'000; ++byte) {
        link.Line->Arrive("x", At(byte * 500us));
    }
    EXPECT_TRUE(link.Unit.Open());
    // The 6 000 left are the bytes scheduled from 7 s on (14 000 × 0.5 ms), so Open stops draining
    // there and still succeeds.
    EXPECT_EQ(link.Line->PendingBytes(), 6'000u);
}

TEST(Open, PortThatDoesNotOpen)
{
    ScriptedLink link;
    // With OpenSucceeds cleared the port will not open and Open reports failure.
    link.Line->OpenSucceeds = false;
    EXPECT_FALSE(link.Unit.Open());
}

std::string Repeated(std::string_view text, int count)
{
    // Joins count copies of text; a count of zero or less gives an empty string.
    std::string all;
    for (int time = 0; time < count; ++time) {
        all += text;
    }
    return all;
}

std::string Entries(std::string_view message, int count)
{
    // Builds count copies of one log entry carrying the fixed stamp kLogStamp.
    return Repeated(std::string(kLogStamp) + std::string(message), count);
}

// Text the operator is shown when asked whether to retry command C.
const std::string kQuestion = "ASK La centralina non risponde al comando C. Riprovare?";

TEST(SendCommandRetrying, OperatorGivesUpAfterThreeFailedAttempts)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);

    // Three transactions of five attempts each write "C" plus a carriage return, 15 in all; each
    // failed transaction beeps and logs once before the question. With no scripted answer, the
    // command ends in failure.
    EXPECT_FALSE(link.Unit.SendCommandRetrying('C', "123"));

    EXPECT_EQ(link.Operator.Shown, (std::vector<std::string>{"BEEP", "BEEP", "BEEP", kQuestion}));
    EXPECT_EQ(link.Logged(), Entries("Il comando C non è andato a buon fine"_cp, 3));
    EXPECT_EQ(link.Line->Written(), Repeated("C\r", 15));
}

TEST(SendCommandRetrying, OperatorWhoSaysYesKeepsTheCommandGoing)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);
    // The yes answer buys a second round of three transactions, and the no that follows ends the
    // command.
    link.Operator.Answers = {true, false};

    EXPECT_FALSE(link.Unit.SendCommandRetrying('C', "123"));

    EXPECT_EQ(link.Operator.Shown, (std::vector<std::string>{"BEEP", "BEEP", "BEEP", kQuestion,
                                                             "BEEP", "BEEP", "BEEP", kQuestion}));
    EXPECT_EQ(link.Logged(), Entries("Il comando C non è andato a buon fine"_cp, 6));
}

TEST(SendCommandRetrying, LineTakenAfterFailedAttemptsEndsTheRepetition)
{
    ScriptedLink link;
    // Two failed transactions of five attempts, each a "C" and a carriage return.
    for (std::size_t index = 0; index < 20; ++index) {
        link.Line->SetEchoOfWrite(index, Echo::Nothing());
    }

    // The third transaction, after two failures, is fully echoed. So "C123\r" follows the first 20
    // writes, with only two beeps, two log entries and no question.
    EXPECT_TRUE(link.Unit.SendCommandRetrying('C', "123"));

    EXPECT_EQ(link.Operator.Shown, (std::vector<std::string>{"BEEP", "BEEP"}));
    EXPECT_EQ(link.Logged(), Entries("Il comando C non è andato a buon fine"_cp, 2));
    EXPECT_EQ(link.Line->Written().substr(20), "C123\r");
}

TEST(SendCommandOnce, FailureIsReportedOnce)
{
    ScriptedLink link;
    SilenceTheUnit(*link.Line);

    // One transaction with no retry round: one beep, one log entry and no question.
    EXPECT_FALSE(link.Unit.SendCommandOnce('[', "@1abc"));

    EXPECT_EQ(link.Operator.Shown, (std::vector<std::string>{"BEEP"}));
    EXPECT_EQ(link.Logged(), Entries("Il comando [ non è andato a buon fine"_cp, 1));
}

}  // namespace
}  // namespace ortavel
