/*
 * Checks the command layer of cVX40 against a scripted serial line. Each case runs an operation on
 * a ScriptedLink, whose fake line echoes what is written and returns scripted replies. It then
 * compares the exact bytes written, the records the unit keeps from the replies, the log text and
 * what the operator was shown. Answers are queued per request line with Answer and used in order,
 * so a line answered twice gets its first reply first. Faults come from changing the echo or
 * refusing writes, and the failure tables pin the log entry and beep each command produces.
 */
#include <functional>

#include <gtest/gtest.h>

#include "base/formats.h"
#include "base/text.h"
#include "support/fake_serial_line.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using namespace std::chrono_literals;
using testing::Echo;
using testing::kLogStamp;
using testing::ScriptedLink;
using testing::ScriptedSerialLine;

using Operation = std::function<bool(cVX40&)>;

// A tare reply body for cups 1..count: cup c, line l reads "c" + c + "l" + l.
std::string CupTareValues(int count)
{
    // Cups come first: the four lines of cup 1 come before cup 2. For a count of 3 the body is
    // twelve cells that begin c1l1c1l2c1l3c1l4c2l1.
    std::string values;
    for (int cup = 1; cup <= count; ++cup) {
        for (int line = 1; line <= 4; ++line) {
            values += "c" + std::to_string(cup) + "l" + std::to_string(line);
        }
    }
    return values;
}

// Written holds only what the unit sent, so each row checks exact bytes. A row passes only if
// nothing is logged or shown, which proves the echo and any scripted reply were accepted without
// complaint.
TEST(CommandLines, BytesWrittenForEachOperation)
{
    // The unit echoes every character; request lines get the reply shown (the echo of a whole
    // line comes before it, the carriage return's echo is replaced by it).
    const struct {
        const char* name;
        // Runs the command on the unit under test and returns its result.
        Operation send;
        // Every byte the operation writes, carriage return included. The stop row writes a lone
        // escape with no carriage return.
        std::string_view written;
        // The reply scripted for the written line. Empty means the echo alone satisfies the
        // command, and nothing is scripted.
        std::string_view reply;
    } cases[] = {
        {"status", [](cVX40& u) { return u.RequestStatus(); }, "A\r", "4051259321xxxx\r"},
        {"extended status", [](cVX40& u) { return u.RequestStatusExtended(); }, "A1\r",
         "1070325010048123\r"},
        {"version", [](cVX40& u) { return u.RequestVersion(); }, ">0\r", "V2.31\r"},
        {"board type", [](cVX40& u) { return u.RequestBoardType(); }, ">1\r", "13\r"},
        {"rotation", [](cVX40& u) { return u.RequestRotation(); }, "-2\r", "1\r"},
        {"set rotation 0", [](cVX40& u) { return u.SetRotation(0); }, "-0\r", "\r"},
        {"set rotation 1", [](cVX40& u) { return u.SetRotation(1); }, "-1\r", "\r"},
        {"tare delay 7", [](cVX40& u) { return u.SetTareDelay(7); }, "-3007\r", ""},
        {"tare delay 255", [](cVX40& u) { return u.SetTareDelay(255); }, "-3255\r", ""},
        {"tare delay 300", [](cVX40& u) { return u.SetTareDelay(300); }, "-3000\r", ""},
        {"tare delay -1", [](cVX40& u) { return u.SetTareDelay(-1); }, "-3000\r", ""},
        {"three-step magnets", [](cVX40& u) { return u.SetMagnetType(true); }, "-41\r", ""},
        {"other magnets", [](cVX40& u) { return u.SetMagnetType(false); }, "-40\r", ""},
        {"installation", [](cVX40& u) { return u.SendInstallationSettings("0123ab"); }, "C0123ab\r",
         ""},
        {"magnet string", [](cVX40& u) { return u.SendMagnetString("@1 !\"#"); }, "[@1 !\"#\r", ""},
        {"reset code", [](cVX40& u) { return u.SendResetCode(); }, "ZQRM47#\r", ""},
        {"speeds", [](cVX40& u) { return u.SendSpeeds("127050000"); }, "B127050000\r", ""},
        {"totals of class 1", [](cVX40& u) { return u.RequestTotals(0); }, "V02\r", "0\r"},
        {"totals of class 4", [](cVX40& u) { return u.RequestTotals(3); }, "V32\r", "0\r"},
        {"accounting reset", [](cVX40& u) { return u.ResetAccountingCounters(); }, "V01\r", ""},
        {"work reset", [](cVX40& u) { return u.ResetWorkCounters(); }, "V010\r", ""},
        {"note line", [](cVX40& u) { return u.SendNoteLine("08C0100001234"); }, "V08C0100001234\r",
         ""},
        {"accounting program line", [](cVX40& u) { return u.SendAccountingProgramLine("01x"); },
         "E01x\r", ""},
        {"work program line", [](cVX40& u) { return u.SendWorkProgramLine("01x"); }, "F01x\r", ""},
        {"exit program line", [](cVX40& u) { return u.SendExitProgramLine("01x"); }, "G01x\r", ""},
        {"calibration", [](cVX40& u) { return u.SendCalibration("1000100010001000"); },
         "(1000100010001000\r", ""},
        {"cell test", [](cVX40& u) { return u.RequestCellTest(); }, "Q\r", "0001000200030004\r"},
        {"line tares", [](cVX40& u) { return u.RequestLineTares(); }, "R\r", "0001000200030004\r"},
        {"cup tare", [](cVX40& u) { return u.RequestCupTare(1, 120); }, "R001120\r", "\r"},
        {"magnet test stop", [](cVX40& u) { return u.StopMagnetTest(); }, "U000\r", ""},
        {"dynamic magnet test", [](cVX40& u) { return u.StartMagnetTest(MagnetTest::Dynamic, 3); },
         "U103\r", ""},
        {"static magnet test", [](cVX40& u) { return u.StartMagnetTest(MagnetTest::Static, 12); },
         "U212\r", ""},
        {"all magnets", [](cVX40& u) { return u.StartMagnetTest(MagnetTest::All, 24); }, "U324\r",
         ""},
        {"calibre check", [](cVX40& u) { return u.SendCalibreCheck(" 1 3  10"); }, "I01030010\r",
         ""},
        {"calibre check, largest", [](cVX40& u) { return u.SendCalibreCheck("12243000"); },
         "I12243000\r", ""},
        {"graphic trace", [](cVX40& u) { return u.StartGraphicTrace("1300"); }, "O1300\r", ""},
        {"empty cups", [](cVX40& u) { return u.StartEmptyCupsTest("010"); }, "N010\r", ""},
        {"line calibration", [](cVX40& u) { return u.StartLineCalibration("251"); }, "P251\r", ""},
        {"stored net", [](cVX40& u) { return u.StartStoredNetTest(); }, "S\r", "S\r"},
        {"encoder", [](cVX40& u) { return u.StartEncoderTest(); }, "T\r", "T\r"},
        {"stop", [](cVX40& u) { return u.StopTest(); }, "\x1b", ""},
    };
    // Some rows pin conversions. Tare delays 300 and -1 both go out as 000, while 255 is kept. The
    // calibre check turns spaces into zeros, so " 1 3  10" becomes 01030010. Totals put the
    // zero-based class index before the 2, so class 4, index 3, writes V32.
    for (const auto& c : cases) {
        // A fresh link for each row keeps one row's queued replies and written bytes out of the
        // next.
        ScriptedLink link;
        if (!c.reply.empty()) {
            // Only rows that expect a reply script one; the rest rely on the default echo.
            link.Line->Answer(std::string(c.written), std::string(c.reply));
        }
        EXPECT_TRUE(c.send(link.Unit)) << c.name;
        EXPECT_EQ(link.Line->Written(), c.written) << c.name;
        EXPECT_TRUE(link.Operator.Shown.empty()) << c.name;
        EXPECT_EQ(link.Logged(), "") << c.name;
    }
}

// The second reply is one character longer than the first, 15 against 14 before the carriage
// return. That request fails, the fields from the first reply stay as they were, and nothing is
// logged or shown.
TEST(StatusRequest, ReplyOfTheWrongLengthFailsAndKeepsTheRecord)
{
    ScriptedLink link;
    link.Line->Answer("A\r", "4051259321xxxx\r");
    link.Line->Answer("A\r", "30612593210xxxx\r");
    ASSERT_TRUE(link.Unit.RequestStatus());

    EXPECT_FALSE(link.Unit.RequestStatus());

    EXPECT_EQ(link.Unit.Status().StateLetter, "4");
    EXPECT_EQ(link.Unit.Status().WorkProgramText, "05");
    EXPECT_TRUE(link.Operator.Shown.empty());
    EXPECT_EQ(link.Logged(), "");
}

// The plain reply refreshes its own fields, such as the state letter and cup number. The
// accounting program, trace count and bin flag that the extended reply set survive it unchanged.
TEST(StatusRequest, PlainStatusAfterExtendedKeepsTheTraceabilityFields)
{
    ScriptedLink link;
    link.Line->Answer("A1\r", "1070325010048123\r");
    link.Line->Answer("A\r", "4051259321xxxx\r");

    ASSERT_TRUE(link.Unit.RequestStatusExtended());
    ASSERT_TRUE(link.Unit.RequestStatus());

    EXPECT_EQ(link.Unit.Status().StateLetter, "4");
    EXPECT_EQ(link.Unit.Status().CupNumberText, "321");
    EXPECT_EQ(link.Unit.Status().AccountingProgramText, "03");
    EXPECT_EQ(link.Unit.Status().TraceCountText, "004");
    EXPECT_EQ(link.Unit.Status().BinFlagText, "1");
}

// The raw replies are kept as received, carriage return included, beside the values taken from
// them. The firmware version drops the carriage return, and this test pins board reply 13 to type
// 4.
TEST(Identification, VersionAndBoardReplies)
{
    ScriptedLink link;
    // On a fresh link no version request has been answered yet.
    EXPECT_FALSE(link.Unit.VersionKnown());
    link.Line->Answer(">0\r", "V2.31\r");
    link.Line->Answer(">1\r", "13\r");

    ASSERT_TRUE(link.Unit.RequestVersion());
    ASSERT_TRUE(link.Unit.RequestBoardType());

    EXPECT_EQ(link.Unit.VersionReply(), "V2.31\r");
    EXPECT_EQ(link.Unit.FirmwareVersion(), "V2.31");
    EXPECT_TRUE(link.Unit.VersionKnown());
    EXPECT_EQ(link.Unit.BoardReply(), "13\r");
    EXPECT_EQ(link.Unit.BoardType(), 4);
}

// A bare carriage return still counts as an answer: VersionKnown becomes true with an empty
// firmware version.
TEST(Identification, EmptyVersionIsStillKnown)
{
    ScriptedLink link;
    link.Line->Answer(">0\r", "\r");
    ASSERT_TRUE(link.Unit.RequestVersion());
    EXPECT_EQ(link.Unit.FirmwareVersion(), "");
    EXPECT_TRUE(link.Unit.VersionKnown());
}

// Each case first sets the opposite flag through a rotation query, then checks which value wins. A
// bare reply to a set keeps the requested direction, while a reply carrying a digit overrides it,
// as when set 1 is answered with 0.
TEST(Rotation, FlagFromTheReply)
{
    const struct {
        const char* name;
        Operation send;
        std::string line;
        std::string reply;
        int flag;
    } cases[] = {
        {"reported 1", [](cVX40& u) { return u.RequestRotation(); }, "-2\r", "1\r", 1},
        {"reported 0", [](cVX40& u) { return u.RequestRotation(); }, "-2\r", "0\r", 0},
        {"set 0, bare reply", [](cVX40& u) { return u.SetRotation(0); }, "-0\r", "\r", 0},
        {"set 1, bare reply", [](cVX40& u) { return u.SetRotation(1); }, "-1\r", "\r", 1},
        {"set 1, unit reports 0", [](cVX40& u) { return u.SetRotation(1); }, "-1\r", "0\r", 0},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        // Start from the other direction, so that the flag must change.
        link.Line->Answer("-2\r", c.flag == 0 ? "1\r" : "0\r");
        ASSERT_TRUE(link.Unit.RequestRotation());
        link.Line->Answer(c.line, c.reply);

        EXPECT_TRUE(c.send(link.Unit)) << c.name;
        EXPECT_EQ(link.Unit.RotationFlag(), c.flag) << c.name;
    }
}

TEST(CupTare, ValuesAreReadFromBehindTheEchoedRequest)
{
    ScriptedLink link;
    link.Line->Answer("R001003\r", CupTareValues(3) + "\r");

    ASSERT_TRUE(link.Unit.RequestCupTare(1, 3));

    EXPECT_EQ(link.Unit.CupTare().Header, "001");
    EXPECT_EQ(link.Unit.CupTare().Table[0][0], "c1l1");
    EXPECT_EQ(link.Unit.CupTare().Table[1][1], "c2l2");
    EXPECT_EQ(link.Unit.CupTare().Table[3][2], "c3l4");
}

// The timeout is 150 counts per cup, capped at 65 535, at 0.864 ms a count. Elapsed time grows in
// whole reads of 601 ms. So 8 cups give 1 036.8 ms, which takes two reads, and 500 cups reach the
// cap at 56.6 s, which takes 95.
TEST(CupTare, TimeoutGrowsWithTheCupsUpToTheLargestCount)
{
    const struct {
        int cups;
        LinkClock::Duration elapsed;
    } cases[] = {
        {8, 2 * 601ms},     // 1 200 counts, 1 036.8 ms
        {500, 95 * 601ms},  // 65 535 counts, 56.6 s, rather than 75 000
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        // With no echo at all the request is never confirmed, so the command fails only after its
        // read time has run.
        link.Line->DefaultEcho = Echo::Nothing();
        link.Line->CarriageReturnEcho = Echo::Nothing();
        EXPECT_FALSE(link.Unit.RequestCupTare(1, c.cups));
        EXPECT_EQ(link.Elapsed(), c.elapsed) << c.cups;
    }
}

// The reply holds 43 eight-digit fields. The first 12 fill CalibreValues, the 13th falls in
// neither array checked here, and fields 14 to 43 fill the 30 ExitValues.
TEST(Totals, ReplyFillsTheTotalsRecord)
{
    std::string reply;
    for (int value = 1; value <= 43; ++value) {
        reply += ZeroFilledNumber(value, 8);
    }
    ScriptedLink link;
    // Class index 1 goes out as V12.
    link.Line->Answer("V12\r", reply + "\r");

    ASSERT_TRUE(link.Unit.RequestTotals(1));

    EXPECT_EQ(link.Unit.Totals().CalibreValues[0], "00000001");
    EXPECT_EQ(link.Unit.Totals().CalibreValues[11], "00000012");
    EXPECT_EQ(link.Unit.Totals().ExitValues[0], "00000014");
    EXPECT_EQ(link.Unit.Totals().ExitValues[29], "00000043");
}

// The 16-digit reply splits, in order, into four 4-digit values.
TEST(CellTest, LineTaresFillTheCellRecord)
{
    ScriptedLink link;
    link.Line->Answer("R\r", "0012002300340045\r");
    ASSERT_TRUE(link.Unit.RequestLineTares());
    EXPECT_EQ(link.Unit.CellTest().Values[0], "0012");
    EXPECT_EQ(link.Unit.CellTest().Values[3], "0045");
}

// How a failure is told: the unit silent, echoing without answering, or the line refusing
// writes.
enum class Fault { Silent, EchoWithoutReply, EchoEverything, WritesFail };

// Silent drops every echo, so nothing sent is confirmed. EchoWithoutReply echoes characters but
// swallows the carriage return's echo, which is where a reply would appear. EchoEverything keeps
// the defaults, so an unscripted line gets only its echo back. WritesFail makes every write report
// failure.
void Script(ScriptedSerialLine& line, Fault fault)
{
    switch (fault) {
        case Fault::Silent:
            line.DefaultEcho = Echo::Nothing();
            line.CarriageReturnEcho = Echo::Nothing();
            break;
        case Fault::EchoWithoutReply:
            line.CarriageReturnEcho = Echo::Nothing();
            break;
        case Fault::EchoEverything:
            break;
        case Fault::WritesFail:
            line.WritesSucceed = false;
            break;
    }
}

// Each row expects at most one log entry and an exact list of operator messages. Failures differ
// by command: status, version and board requests that are not taken stay quiet. Some failures only
// beep, most both log and beep, and line calibration shows its error to the operator instead of
// logging it.
TEST(CommandFailures, LogEntriesAndBeeps)
{
    const std::string beep = "BEEP";
    const struct {
        const char* name;
        Fault fault;
        Operation send;
        std::string logged;  // the message of the one entry, or empty for none
        // Operator messages in the order shown; the BEEP entry stands for the beep request.
        std::vector<std::string> shown;
    } cases[] = {
        {"status not taken", Fault::Silent, [](cVX40& u) { return u.RequestStatus(); }, "", {}},
        {"status unanswered",
         Fault::EchoWithoutReply,
         [](cVX40& u) { return u.RequestStatus(); },
         "",
         {}},
        {"version not taken", Fault::Silent, [](cVX40& u) { return u.RequestVersion(); }, "", {}},
        {"version unanswered",
         Fault::EchoWithoutReply,
         [](cVX40& u) { return u.RequestVersion(); },
         "Il comando di versione non ha ricevuto una risposta corretta",
         {beep}},
        {"board not taken", Fault::Silent, [](cVX40& u) { return u.RequestBoardType(); }, "", {}},
        {"board unanswered",
         Fault::EchoWithoutReply,
         [](cVX40& u) { return u.RequestBoardType(); },
         "",
         {beep}},
        {"rotation not taken",
         Fault::Silent,
         [](cVX40& u) { return u.RequestRotation(); },
         "Il comando di controllo rotazione non è stato trasmesso correttamente"_cp,
         {beep}},
        {"rotation unanswered",
         Fault::EchoWithoutReply,
         [](cVX40& u) { return u.RequestRotation(); },
         "Il comando di rotazione non ha ricevuto una risposta corretta",
         {beep}},
        {"set rotation not taken",
         Fault::Silent,
         [](cVX40& u) { return u.SetRotation(0); },
         "Il comando di Set rotazione non è stato trasmesso correttamente"_cp,
         {beep}},
        {"set rotation unanswered",
         Fault::EchoWithoutReply,
         [](cVX40& u) { return u.SetRotation(1); },
         "Il comando di Set rotazione non ha ricevuto una risposta corretta",
         {beep}},
        {"totals not taken",
         Fault::Silent,
         [](cVX40& u) { return u.RequestTotals(0); },
         "Il comando V non è stato trasmesso correttamente"_cp,
         {beep}},
        {"totals unanswered",
         Fault::EchoWithoutReply,
         [](cVX40& u) { return u.RequestTotals(0); },
         "Il comando V non ha ricevuto una risposta corretta",
         {beep}},
        {"note line not taken",
         Fault::Silent,
         [](cVX40& u) { return u.SendNoteLine("08C01"); },
         "Il comando V non è stato trasmesso correttamente"_cp,
         {beep}},
        {"note line holding a carriage return",
         Fault::EchoEverything,
         [](cVX40& u) { return u.SendNoteLine("08\rC01"); },
         "Il comando V non è stato trasmesso correttamente"_cp,
         {beep}},
        {"calibration holding a carriage return",
         Fault::EchoEverything,
         [](cVX40& u) { return u.SendCalibration("1000\r1000"); },
         "Il comando ( non è stato trasmesso correttamente"_cp,
         {beep}},
        {"magnet string not taken",
         Fault::Silent,
         [](cVX40& u) { return u.SendMagnetString("@1abc"); },
         "Il comando [ non è andato a buon fine"_cp,
         {beep}},
        {"speeds not written",
         Fault::WritesFail,
         [](cVX40& u) { return u.SendSpeeds("127050000"); },
         "Il comando 127050000 non è andato a buon fine"_cp,
         {beep}},
        {"speeds unanswered",
         Fault::Silent,
         [](cVX40& u) { return u.SendSpeeds("127050000"); },
         "Il comando 127050000 non ha ricevuto una risposta corretta",
         {beep}},
        {"cell test not written",
         Fault::WritesFail,
         [](cVX40& u) { return u.RequestCellTest(); },
         "Il comando Q non è andato a buon fine"_cp,
         {beep}},
        {"cell test unanswered",
         Fault::Silent,
         [](cVX40& u) { return u.RequestCellTest(); },
         "Il comando Q non ha ricevuto una risposta corretta",
         {beep}},
        {"line tares not written",
         Fault::WritesFail,
         [](cVX40& u) { return u.RequestLineTares(); },
         "Il comando R non è andato a buon fine"_cp,
         {beep}},
        {"line tares unanswered",
         Fault::Silent,
         [](cVX40& u) { return u.RequestLineTares(); },
         "Il comando R non ha ricevuto una risposta corretta",
         {beep}},
        {"cup tare not written",
         Fault::WritesFail,
         [](cVX40& u) { return u.RequestCupTare(1, 8); },
         "Il comando tara tazza non è andato a buon fine"_cp,
         {beep}},
        {"cup tare unanswered",
         Fault::Silent,
         [](cVX40& u) { return u.RequestCupTare(1, 8); },
         "Il comando R non ha ricevuto una risposta corretta",
         {beep}},
        {"stored net unanswered",
         Fault::Silent,
         [](cVX40& u) { return u.StartStoredNetTest(); },
         "Il comando S non ha ricevuto una risposta corretta",
         {beep}},
        {"encoder unanswered",
         Fault::Silent,
         [](cVX40& u) { return u.StartEncoderTest(); },
         "Il comando T non ha ricevuto una risposta corretta=\r\r",
         {beep}},
        {"encoder answered without T",
         Fault::EchoEverything,
         [](cVX40& u) { return u.StartEncoderTest(); },
         "Il comando T non ha ricevuto una risposta corretta=\r\r\r",
         {beep}},
        {"graphic trace not taken",
         Fault::Silent,
         [](cVX40& u) { return u.StartGraphicTrace("1300"); },
         "Il comando di traccia grafica non è stato inviato correttamente"_cp,
         {beep}},
        {"empty cups not taken",
         Fault::Silent,
         [](cVX40& u) { return u.StartEmptyCupsTest("010"); },
         "Il comando di controllo tazze vuote non è stato inviato correttamente"_cp,
         {beep}},
        {"line calibration not taken",
         Fault::Silent,
         [](cVX40& u) { return u.StartLineCalibration("251"); },
         "",
         {beep, "ERROR Il comando di calibrazione linee non è stato inviato correttamente"_cp}},
    };
    // A fresh link for each row, so log and operator messages hold only that row's output.
    for (const auto& c : cases) {
        ScriptedLink link;
        Script(*link.Line, c.fault);
        EXPECT_FALSE(c.send(link.Unit)) << c.name;
        // Every entry begins with the shared stamp. An empty message means no entry at all, not a
        // line holding only the stamp.
        const std::string expected = c.logged.empty() ? "" : std::string(kLogStamp) + c.logged;
        EXPECT_EQ(link.Logged(), expected) << c.name;
        EXPECT_EQ(link.Operator.Shown, c.shown) << c.name;
    }
}

// These commands are retried after a failure. With a silent unit they leave three identical
// entries, one per failed attempt, and the last thing shown is the prompt asking whether to try
// again.
TEST(CommandFailures, CommandsThatMustBeDeliveredLogEveryFailedAttempt)
{
    const struct {
        char letter;
        Operation send;
    } cases[] = {
        {'C', [](cVX40& u) { return u.SendInstallationSettings("0123ab"); }},
        {'Z', [](cVX40& u) { return u.SendResetCode(); }},
        {'E', [](cVX40& u) { return u.SendAccountingProgramLine("01x"); }},
        {'F', [](cVX40& u) { return u.SendWorkProgramLine("01x"); }},
        {'G', [](cVX40& u) { return u.SendExitProgramLine("01x"); }},
        {'V', [](cVX40& u) { return u.ResetAccountingCounters(); }},
        {'V', [](cVX40& u) { return u.ResetWorkCounters(); }},
        {'U', [](cVX40& u) { return u.StopMagnetTest(); }},
        {'I', [](cVX40& u) { return u.SendCalibreCheck("01030010"); }},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        Script(*link.Line, Fault::Silent);
        const std::string letter(1, c.letter);
        EXPECT_FALSE(c.send(link.Unit)) << letter;
        const std::string entry =
            std::string(kLogStamp) + "Il comando " + letter + " non è andato a buon fine"_cp;
        EXPECT_EQ(link.Logged(), entry + entry + entry) << letter;
        EXPECT_EQ(link.Operator.Shown.back(),
                  "ASK La centralina non risponde al comando " + letter + ". Riprovare?");
    }
}

}  // namespace
}  // namespace ortavel
