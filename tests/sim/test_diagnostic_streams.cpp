#include <gtest/gtest.h>

#include "control_unit/weighing_readings.h"
#include "sim_fixture.h"

namespace ortavel::sim::testing {
namespace {

struct StreamCase {
    const char* StartLine;
    const char* Answer;  // what the start line brings back: its echo, or echo and reply
    char Marker;
    std::size_t FrameLength;
};

class DiagnosticStreamTest : public UnitFixture,
                             public ::testing::WithParamInterface<StreamCase> {};

TEST_P(DiagnosticStreamTest, StreamsFramesEveryPeriodUntilEscape)
{
    Initialise();
    EXPECT_EQ(Send(GetParam().StartLine), GetParam().Answer);
    EXPECT_EQ(Wait(options_.TestFramePeriod - 1ms), "") << "nothing runs into the start";
    for (int frame = 0; frame < 3; ++frame) {
        const std::string text = Wait(frame == 0 ? 1ms : options_.TestFramePeriod);
        ASSERT_EQ(text.size(), GetParam().FrameLength);
        EXPECT_EQ(text.front(), GetParam().Marker);
        EXPECT_EQ(text.find('\r'), text.size() - 1);
    }
    EXPECT_EQ(Send("\x1b"), "\x1b");
    EXPECT_EQ(Wait(options_.TestFramePeriod * 4), "");
    EXPECT_EQ(Unit().NextWakeUp(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Tests, DiagnosticStreamTest,
                         ::testing::Values(StreamCase{"O1\r", "O1\r", 'O', 418},
                                           StreamCase{"N0100\r", "N0100\r", 'N', 12},
                                           StreamCase{"P1\r", "P1\r", 'P', 15},
                                           StreamCase{"S\r", "SS\r", 'S', 19},
                                           StreamCase{"T\r", "TT\r", 'T', 29}));

class DiagnosticFramesTest : public UnitFixture {
protected:
    std::vector<std::string> Frames(const std::string& startLine, int count)
    {
        Initialise();
        Send(startLine);
        std::vector<std::string> frames;
        for (int frame = 0; frame < count; ++frame) {
            frames.push_back(Wait(options_.TestFramePeriod));
        }
        return frames;
    }
};

TEST_F(DiagnosticFramesTest, TraceFrameHoldsCupMinimumMaximumAndOneHundredAndOneSamples)
{
    const std::string frame = Frames("O1\r", 2)[1];
    EXPECT_EQ(frame.substr(1, 4), "0002");
    int lowest = 9999;
    int highest = 0;
    for (std::size_t sample = 0; sample < 101; ++sample) {
        const int value = std::stoi(frame.substr(13 + sample * 4, 4));
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(std::stoi(frame.substr(5, 4)), lowest);
    EXPECT_EQ(std::stoi(frame.substr(9, 4)), highest);
    EXPECT_GE(highest, 60) << "a fruit passed";
}

TEST_F(DiagnosticFramesTest, FramesGoRoundTheInstalledLinesAndCups)
{
    const std::vector<std::string> frames = Frames("N0100\r", 4);
    EXPECT_EQ(frames[0].substr(1, 5), "10001");
    EXPECT_EQ(frames[1].substr(1, 5), "20001");
    EXPECT_EQ(frames[2].substr(1, 5), "10002");
    EXPECT_EQ(frames[3].substr(1, 5), "20002");
    EXPECT_TRUE(frames[0][6] == '+' || frames[0][6] == '-');
}

TEST_F(DiagnosticFramesTest, LineCalibrationCountsPassesWithTheLineFactorOfTheInstallation)
{
    const std::vector<std::string> frames = Frames("P1\r", 4);
    EXPECT_EQ(frames[0].substr(1, 9), "100011234");
    EXPECT_EQ(frames[1].substr(1, 9), "200012345");
    EXPECT_EQ(frames[2].substr(1, 9), "100021234");
}

TEST_F(DiagnosticFramesTest, StoredNetFramesCarryTheCupTare)
{
    const std::string frame = Frames("S\r", 2)[1];
    EXPECT_EQ(frame.substr(1, 5), "20001");
    EXPECT_EQ(frame.substr(6, 4), NumberField(CupTare(options_.Seed, 2, 1), 4));
}

TEST_F(DiagnosticFramesTest, EncoderFramesCountRevolutions)
{
    const std::vector<std::string> frames = Frames("T\r", 2);
    EXPECT_EQ(frames[0].substr(1, 3), "000");
    EXPECT_EQ(frames[1].substr(1, 3), "001");
    EXPECT_EQ(frames[1].substr(8, 20), std::string(20, '0'));
}

TEST_F(DiagnosticFramesTest, APacedLineDropsFramesRatherThanPilingThemUp)
{
    options_.TestFramePeriod = 100ms;  // a trace frame takes about 218 ms on the wire
    Initialise();
    Unit().SetPaced(true);
    std::string received = Send("O1\r");
    for (int millisecond = 0; millisecond < 2000; ++millisecond) {
        received += Wait(1ms);
    }
    Send("\x1b");
    received += Wait(1s);
    ASSERT_EQ(received.back(), '\x1b');
    received.pop_back();
    ASSERT_EQ(received.substr(0, 3), "O1\r");
    received.erase(0, 3);
    ASSERT_EQ(received.size() % 418, 0U) << "whole frames only";
    EXPECT_LE(received.size() / 418, 10U);
    EXPECT_GE(received.size() / 418, 5U);
}

}  // namespace
}  // namespace ortavel::sim::testing
