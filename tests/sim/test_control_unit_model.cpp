/*
 * Exercises the control-unit model through UnitFixture, which sends text to the unit and returns
 * what the unit writes back. The unit echoes each character as it arrives and, on the carriage
 * return of a request, adds one reply line, while a command line gets only its echo. The tests
 * follow the unit from switch-on through initialisation, standby and grading. They check the
 * layout of the status, board, version, tare and cell replies, and the injected faults on the
 * echo, the reply length and the output pace.
 */
#include <gtest/gtest.h>

#include "control_unit/weighing_readings.h"
#include "sim_fixture.h"

namespace ortavel::sim::testing {
namespace {

using ControlUnitModelTest = UnitFixture;

// Every character of a request comes back at once; its carriage return is answered by the
// reply line alone.
struct RequestCase {
    // The request without its carriage return, which the test appends.
    const char* Line;
    // Length of the reply line alone, carriage return included, without the echo.
    std::size_t ReplyLength;
};

class UnitRequestEchoTest : public UnitFixture,
                            public ::testing::WithParamInterface<RequestCase> {};

TEST_P(UnitRequestEchoTest, EchoesEachCharacterAndAnswersTheCarriageReturnWithTheReply)
{
    const std::string line = GetParam().Line;
    // SendEach gives one answer per character sent, so the last answer belongs to the carriage
    // return.
    const std::vector<std::string> answers = SendEach(line + "\r");
    for (std::size_t index = 0; index < line.size(); ++index) {
        EXPECT_EQ(answers[index], line.substr(index, 1)) << "character " << index + 1;
    }
    const std::string& reply = answers.back();
    EXPECT_EQ(reply.size(), GetParam().ReplyLength);
    EXPECT_EQ(reply.back(), '\r');
    // The carriage return found first must be the last character, so the reply is a single line.
    EXPECT_EQ(reply.find('\r'), reply.size() - 1) << "one line only";
}

INSTANTIATE_TEST_SUITE_P(Requests, UnitRequestEchoTest,
                         ::testing::Values(RequestCase{"A", 15}, RequestCase{"A1", 17},
                                           RequestCase{">0", 13}, RequestCase{">1", 3},
                                           RequestCase{"-0", 2}, RequestCase{"-1", 2},
                                           RequestCase{"-2", 2}, RequestCase{"V02", 345},
                                           RequestCase{"V32", 345}, RequestCase{"Q", 17},
                                           RequestCase{"R", 17}, RequestCase{"R001003", 49},
                                           RequestCase{"S", 2}, RequestCase{"T", 2}));

TEST_F(ControlUnitModelTest, EchoesTheWholeLineOfCommandsWithoutReply)
{
    // Command lines of many kinds, including an unknown one and an empty line. Each comes back
    // exactly as it was sent.
    for (const std::string& line :
         {"C" + kInstallationString + "\r", std::string("[@1") + std::string(48, '#') + "\r",
          std::string("-3007\r"), std::string("-41\r"), std::string("ZQRM47#\r"),
          std::string("B123456789\r"), std::string("V01\r"), std::string("V010\r"),
          std::string("V08C0300001234\r"), std::string("(1234\r"), std::string("U000\r"),
          std::string("I010203\r"), std::string("F070") + std::string(39, '0') + "\r",
          std::string("X unknown\r"), std::string("\r")}) {
        EXPECT_EQ(Send(line), line);
    }
    // Escape alone is echoed as well.
    EXPECT_EQ(Send("\x1b"), "\x1b");
}

TEST_F(ControlUnitModelTest, StatusRepliesFollowTheirLayouts)
{
    StartGrading();
    Wait(1050ms);  // ten cups at 10 cups a second
    // substr(1) drops the echoed A and leaves the 15-character reply line.
    const std::string status = Send("A\r").substr(1);
    ASSERT_EQ(status.size(), 15U);
    EXPECT_EQ(status.substr(0, 1), "4");    // state
    EXPECT_EQ(status.substr(1, 2), "07");   // work program
    EXPECT_EQ(status.substr(3, 3), "100");  // speed in tenths of cups per second
    EXPECT_EQ(status.substr(7, 3), "001");  // cup number, after one full turn of ten cups

    // For A1, two echoed characters are dropped.
    const std::string extended = Send("A1\r").substr(2);
    ASSERT_EQ(extended.size(), 17U);
    EXPECT_EQ(extended.substr(0, 1), "4");
    EXPECT_EQ(extended.substr(1, 2), "07");
    EXPECT_EQ(extended.substr(3, 2), "05");  // accounting program
    EXPECT_EQ(extended.substr(5, 3), "100");
    EXPECT_EQ(extended.substr(8, 1), "0");     // bin signal
    EXPECT_EQ(extended.substr(9, 3), "010");   // trace count: cups since switch-on
    EXPECT_EQ(extended.substr(13, 3), "001");  // cup number
    Wait(300ms);
    // The trace count restarts at each A1: 300 ms at ten cups a second is three cups.
    EXPECT_EQ(Send("A1\r").substr(2).substr(9, 3), "003") << "cups since the previous A1";
}

TEST_F(ControlUnitModelTest, BoardCodeCarriesTheBoardTypeInItsSecondCharacter)
{
    const std::vector<std::string> codes = {"00", "10", "11", "12", "13"};
    for (int board = 0; board <= 4; ++board) {
        options_.BoardType = board;
        // Dropping the unit means the next Send meets a unit built with the new board type.
        unit_.reset();
        // Board 0 gives 00, and boards 1 to 4 give 10 to 13.
        EXPECT_EQ(Send(">1\r"), ">1" + codes[static_cast<std::size_t>(board)] + "\r");
    }
}

TEST_F(ControlUnitModelTest, VersionRequestAnswersTheChosenText)
{
    options_.FirmwareVersion = "LM3 2.07";
    EXPECT_EQ(Send(">0\r"), ">0LM3 2.07\r");
}

TEST_F(ControlUnitModelTest, RotationIsSetAndReportedByItsLastCharacter)
{
    // -2 reports the flag without changing it, while -1 and -0 set it and report the new value.
    EXPECT_EQ(Send("-2\r"), "-20\r");
    EXPECT_EQ(Send("-1\r"), "-11\r");
    EXPECT_EQ(Send("-2\r"), "-21\r");
    EXPECT_EQ(Send("-0\r"), "-00\r");
    EXPECT_EQ(Unit().RotationFlag(), 0);
}

TEST_F(ControlUnitModelTest, SettingsCommandsAreKept)
{
    Send("-3007\r");
    Send("-41\r");
    Send("(0123456789\r");
    Send("U105\r");
    Send("I010300\r");
    Send("B128064000\r");
    EXPECT_EQ(Unit().TareDelay(), 7);
    EXPECT_EQ(Unit().MagnetType(), 1);
    EXPECT_EQ(Unit().CalibrationData(), "0123456789");
    EXPECT_EQ(Unit().MagnetTest(), "105");
    EXPECT_EQ(Unit().CalibreCheck(), "010300");
    EXPECT_EQ(Unit().Grading().SpeedTenths(), 50);  // 128 of 255 is half of 10 cups a second
    // The second group of three digits, 064, is the feed position.
    EXPECT_EQ(Unit().FeedPosition(), 64);
}

TEST_F(ControlUnitModelTest, SpeedCommandIsAnsweredByItsOwnEchoAndReportedInTheStatus)
{
    EXPECT_EQ(Send("B051128000\r"), "B051128000\r");
    // With the echo in front, the speed sits at positions 4 to 6: 51 of 255 applied to 100 tenths
    // gives 20.
    EXPECT_EQ(Send("A\r").substr(4, 3), "020");
}

TEST_F(ControlUnitModelTest, CellTestAndLineTaresStandAtPositionsTwoSixTenFourteen)
{
    Initialise();  // two weighing lines
    const std::string cells = Send("Q\r");
    ASSERT_EQ(cells.size(), 18U);
    EXPECT_EQ(cells.front(), 'Q');
    EXPECT_EQ(cells.substr(9, 8), "00000000") << "lines 3 and 4 are not installed";

    const std::string tares = Send("R\r");
    ASSERT_EQ(tares.size(), 18U);
    // Each line's tare is four digits derived from the seed, so the unit and the test compute the
    // same value.
    EXPECT_EQ(tares.substr(1, 4), NumberField(LineTare(options_.Seed, 1), 4));
    EXPECT_EQ(tares.substr(5, 4), NumberField(LineTare(options_.Seed, 2), 4));
    EXPECT_EQ(tares.substr(9, 8), "00000000");
}

TEST_F(ControlUnitModelTest, CupTareTableHoldsFourLinesOfEachCupBehindTheEchoedRequest)
{
    Initialise();
    const std::string reply = Send("R001003\r");
    ASSERT_EQ(reply.size(), 7U + 3 * 16 + 1);
    EXPECT_EQ(reply.substr(0, 7), "R001003");
    // Cup first + i, line j (from 0) at position 8 + 16 i + 4 j.
    EXPECT_EQ(reply.substr(27, 4), NumberField(CupTare(options_.Seed, 2, 2), 4));
    EXPECT_EQ(reply.substr(7 + 32 + 4, 4), NumberField(CupTare(options_.Seed, 2, 3), 4));
    EXPECT_EQ(reply.substr(7 + 16 + 8, 8), "00000000") << "lines 3 and 4 are not installed";
    // Asking for cup 2 alone returns the same digits as its row in the first reply, so the tares
    // stay the same between requests.
    EXPECT_EQ(Send("R002001\r").substr(7, 8), reply.substr(23, 8)) << "the same tares again";
    // A count of zero returns only the echo and the carriage return.
    EXPECT_EQ(Send("R001000\r"), "R001000\r");
}

TEST_F(ControlUnitModelTest, InitialisationBlockBringsTheUnitToStandby)
{
    EXPECT_EQ(Unit().StateLetter(), '0');
    // Magnet strings sent before the installation string are not counted.
    Send("[@1" + std::string(48, '!') + "\r");
    EXPECT_EQ(Unit().StateLetter(), '0') << "magnet strings alone do not initialise";
    Send("C" + kInstallationString + "\r");
    for (char line = '1'; line <= '3'; ++line) {
        Send(std::string("[@") + line + "\r");
    }
    EXPECT_EQ(Unit().StateLetter(), '0') << "the fourth magnet string is missing";
    Send("[@4\r");
    // State 1 is standby.
    EXPECT_EQ(Send("A\r").substr(1, 1), "1");
    EXPECT_EQ(Unit().CurrentInstallation().LineCount, 2);
    EXPECT_EQ(Unit().CurrentInstallation().CupCount, 10);
    EXPECT_EQ(Unit().InstallationString(), kInstallationString);

    // Switching on again clears the installation, so the magnet strings that follow are not
    // enough.
    Unit().SwitchOn(now_);
    for (char line = '1'; line <= '4'; ++line) {
        Send(std::string("[@") + line + "\r");
    }
    EXPECT_EQ(Unit().StateLetter(), '0') << "a new switch-on needs a new installation string";
}

TEST_F(ControlUnitModelTest, GradingStartsOnceAWorkProgramIsHeldAndTheStandbyTimeHasPassed)
{
    Initialise();
    // The F lines load work program 07, and the status then reads standby with that program.
    SendAll(LimitLines('F', "07"));
    EXPECT_EQ(Send("A\r").substr(1, 3), "107");
    // With a one-second standby, 999 ms leaves state 1 and one more millisecond gives 4, grading.
    Wait(999ms);
    EXPECT_EQ(Send("A\r").substr(1, 1), "1");
    Wait(1ms);
    EXPECT_EQ(Send("A\r").substr(1, 1), "4");

    unit_.reset();
    Initialise();
    Wait(5s);
    EXPECT_EQ(Send("A\r").substr(1, 1), "1") << "no work program yet";
    SendAll(LimitLines('F', "07"));
    // When the standby time is already over, grading starts as soon as a work program arrives.
    EXPECT_EQ(Send("A\r").substr(1, 1), "4") << "the standby time has long passed";
}

TEST_F(ControlUnitModelTest, ResetCodeRestartsStandbyAndAWrongCodeIsIgnored)
{
    StartGrading();
    // The last character differs from the reset code, so the line is ignored and grading goes on.
    Send("ZQRM47!\r");
    EXPECT_EQ(Unit().StateLetter(), '4');
    Send("ZQRM47#\r");
    // The code puts the unit back in standby, with work 07 and accounting 05 kept.
    EXPECT_EQ(Send("A1\r").substr(2, 5), "10705") << "programs survive a reset";
    Wait(999ms);
    EXPECT_EQ(Send("A\r").substr(1, 1), "1");
    Wait(1ms);
    EXPECT_EQ(Send("A\r").substr(1, 1), "4");
}

TEST_F(ControlUnitModelTest, ProgramLinesAreReportedInTheStatus)
{
    Initialise();
    // State 1, work 00, accounting 00.
    EXPECT_EQ(Send("A1\r").substr(2, 5), "10000");
    SendAll(LimitLines('F', "12"));
    EXPECT_EQ(Send("A\r").substr(1, 3), "112");
    SendAll(LimitLines('E', "34"));
    EXPECT_EQ(Send("A1\r").substr(2, 5), "11234");
    EXPECT_EQ(Unit().Programs().Calibre(ProgramKind::Work, 0, 75), 2);
}

TEST_F(ControlUnitModelTest, LostProgramsAreReportedAsZeroUntilSentAgain)
{
    Initialise();
    LoadPrograms();
    // Once losing is set, the held programs read as zero at once.
    Unit().SetLosesPrograms(true);
    EXPECT_EQ(Send("A1\r").substr(2, 5), "10000");
    SendAll(LimitLines('E', "05"));
    EXPECT_EQ(Send("A1\r").substr(2, 5), "10005");
    SendAll(LimitLines('F', "07"));
    EXPECT_EQ(Send("A1\r").substr(2, 5), "10705");
    Send("ZQRM47#\r");
    EXPECT_EQ(Send("A1\r").substr(2, 5), "10000") << "lost again at the reset code";
}

TEST_F(ControlUnitModelTest, ProgramsSurviveSwitchingOnUnlessTheMemoryLosesThem)
{
    Initialise();
    LoadPrograms();
    Unit().SwitchOn(now_);
    // Switching on brings state 0 but keeps 07 and 05.
    EXPECT_EQ(Send("A1\r").substr(2, 5), "00705");
    options_.LosesPrograms = true;
    unit_.reset();
    Initialise();
    LoadPrograms();
    Unit().SwitchOn(now_);
    // With LosesPrograms set from the start, switching on empties both programs.
    EXPECT_EQ(Send("A1\r").substr(2, 5), "00000");
}

TEST_F(ControlUnitModelTest, EscapeDropsAPartLineAndEndsTheTest)
{
    // O1 starts a test.
    Send("O1\r");
    // Escape discards the partial C12 line and takes the unit out of the test.
    EXPECT_EQ(Send("C12\x1b"), "C12\x1b");
    EXPECT_EQ(Unit().RunningTest(), TestKind::None);
    EXPECT_EQ(Send("A\r").size(), 16U);
}

TEST_F(ControlUnitModelTest, SilentUnitHearsAndSaysNothing)
{
    options_.InitialFaults.Silent = true;
    EXPECT_EQ(Send("A\r"), "");
    Send("C" + kInstallationString + "\r");
    EXPECT_EQ(Wait(1s), "");
    Unit().SetFaults({});
    // State 0 and no programs. The installation line sent while silent was never taken.
    EXPECT_EQ(Send("A\r"), "A00000000010000\r");
    EXPECT_TRUE(Unit().InstallationString().empty());
}

TEST_F(ControlUnitModelTest, WithoutEchoOnlyRepliesAreSent)
{
    options_.InitialFaults.NoEcho = true;
    // 15 characters: the reply line without the echoed A.
    EXPECT_EQ(Send("A\r").size(), 15U);
    EXPECT_EQ(Send("-3007\r"), "");
    EXPECT_EQ(Send("B123456789\r"), "");
    EXPECT_EQ(Send("\x1b"), "");
}

TEST_F(ControlUnitModelTest, WrongEchoAltersTheChosenCharacterOfEveryLine)
{
    options_.InitialFaults.WrongEchoPosition = 2;
    // The character at position 2 comes back with its lowest bit flipped: 3 becomes 2, 4 becomes 5
    // and 0 becomes 1.
    EXPECT_EQ(Send("-3007\r"), "-2007\r");
    EXPECT_EQ(Send("-41\r"), "-51\r");
    EXPECT_EQ(Send(">0\r").substr(0, 2), ">1");
    EXPECT_EQ(Unit().TareDelay(), 7) << "the unit still took the line as sent";
}

TEST_F(ControlUnitModelTest, WrongEchoOnTheCarriageReturnOfALineWithoutReply)
{
    options_.InitialFaults.WrongEchoPosition = 4;
    // Position 4 of this line is its carriage return, flipped the same way.
    EXPECT_EQ(Send("-41\r"), std::string("-41") + static_cast<char>('\r' ^ 1));
}

TEST_F(ControlUnitModelTest, SlowEchoHoldsEachEchoedCharacterAndTheReplyBehindIt)
{
    options_.InitialFaults.EchoDelay = 50ms;
    EXPECT_EQ(Send("A"), "");
    // The echo of A leaves 50 ms after the A arrived, not before.
    EXPECT_EQ(Wait(49ms), "");
    EXPECT_EQ(Wait(1ms), "A");
    EXPECT_EQ(Send("\r").size(), 15U) << "the reply itself is not an echo";
    EXPECT_EQ(Send("A\r"), "");
    // Here the reply waits behind the delayed echo, so all 16 characters come together after 50
    // ms.
    EXPECT_EQ(Wait(50ms).size(), 16U);
}

TEST_F(ControlUnitModelTest, WrongReplyLengthIsOneCharacterShortOrLong)
{
    options_.InitialFaults.ReplyLength = ReplyLengthFault::OneShort;
    const std::string shorter = Send("A\r");
    // 15 characters in all means a reply line of 14, one under its 15.
    EXPECT_EQ(shorter.size(), 15U);
    EXPECT_EQ(shorter.back(), '\r');
    EXPECT_EQ(Send("B123456789\r"), "B123456789\r") << "an echo is not a reply";

    Unit().SetFaults({.ReplyLength = ReplyLengthFault::OneLong});
    const std::string longer = Send("A1\r");
    // Two echoed characters plus 18, one over A1's 17.
    EXPECT_EQ(longer.size(), 2U + 18U);
    EXPECT_EQ(longer.back(), '\r');
}

TEST_F(ControlUnitModelTest, PacedOutputLeavesAtNineteenThousandTwoHundredBaud)
{
    options_.Paced = true;
    // At 19200 baud a ten-bit character takes 520,833 ns. The echo leaves at once, and each later
    // character leaves one character time after the one before.
    EXPECT_EQ(Send("A\r"), "A");
    // Fourteen character times release the fourteen digits, and one more releases the carriage
    // return.
    EXPECT_EQ(Wait(520'833ns * 14), "00000000010000");
    EXPECT_EQ(Wait(520'833ns), "\r");
    // Nothing is left queued, so the unit asks for no further wake-up.
    EXPECT_EQ(Unit().NextWakeUp(), std::nullopt);
}

TEST_F(ControlUnitModelTest, APreloadedProgramIsReportedAndGradedOnceInitialised)
{
    options_.PreloadedProgram = 5;
    // Preloaded program 5 shows as both work and accounting 05 even before initialisation, in
    // state 0.
    EXPECT_EQ(Send("A1\r").substr(2, 5), "00505");
    Initialise();
    Wait(options_.StandbyBeforeGrading);
    // After initialisation and the standby time, the unit grades with the preloaded program: state
    // 4.
    EXPECT_EQ(Send("A1\r").substr(2, 5), "40505");
}

}  // namespace
}  // namespace ortavel::sim::testing
