/*
 * Tests the simulated unit's diagnostic streams. A start line begins a test that sends one
 * fixed-length frame ending in '\r' every TestFramePeriod, and an escape byte stops it. Each test
 * drives the fixture's Initialise, Send and Wait, which advances the unit's clock. Frames bundles
 * the usual order: initialise, optionally send a "C" installation line, send the start line, then
 * wait one period per frame. The tests read frames at fixed character positions through Field and
 * compare them with values the seed fixes, such as TrueLineFactor and CupTare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "control_unit/diagnostic_streams.h"
#include "control_unit/weighing_readings.h"
#include "sim_fixture.h"

namespace ortavel::sim::testing {
namespace {

// One stream's start line, the expected answer, the first character of every frame and the frame
// length counting its closing '\r'.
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
    // Waiting one millisecond short of a period shows that the first frame is not sent together
    // with the start answer.
    EXPECT_EQ(Wait(options_.TestFramePeriod - 1ms), "") << "nothing runs into the start";
    for (int frame = 0; frame < 3; ++frame) {
        // The first wait supplies the missing millisecond, so frame 0 lands exactly one period
        // after the start; each later frame needs a full period.
        const std::string text = Wait(frame == 0 ? 1ms : options_.TestFramePeriod);
        ASSERT_EQ(text.size(), GetParam().FrameLength);
        EXPECT_EQ(text.front(), GetParam().Marker);
        // '\r' must be the last character and appear nowhere else, so each Wait returned exactly
        // one whole frame.
        EXPECT_EQ(text.find('\r'), text.size() - 1);
    }
    EXPECT_EQ(Send("\x1b"), "\x1b");
    EXPECT_EQ(Wait(options_.TestFramePeriod * 4), "");
    // Once escaped, the unit has no wake-up pending, so nothing is left scheduled.
    EXPECT_EQ(Unit().NextWakeUp(), std::nullopt);
}

// Trace length 418 is the marker, cup, minimum and maximum (1 + 3 × 4), 101 four-digit samples
// (404) and '\r'. Encoder length 29 is the marker, 3 + 4 digits, five four-digit errors and '\r'.
// Calibration length 15 is the marker, a line digit, three four-digit fields and '\r'.
INSTANTIATE_TEST_SUITE_P(Tests, DiagnosticStreamTest,
                         ::testing::Values(StreamCase{"O1\r", "O1\r", 'O', 418},
                                           StreamCase{"N0100\r", "N0100\r", 'N', 12},
                                           StreamCase{"P1\r", "P1\r", 'P', 15},
                                           StreamCase{"S\r", "SS\r", 'S', 19},
                                           StreamCase{"T\r", "TT\r", 'T', 29}));

class DiagnosticFramesTest : public UnitFixture {
protected:
    // The frames of a test started on an initialised unit, after the installation string
    // given (the fixture's when empty).
    std::vector<std::string> Frames(const std::string& startLine, int count,
                                    const std::string& installation = {})
    {
        // Every call starts from a freshly initialised unit, so one test can't leak into the next.
        Initialise();
        if (!installation.empty()) {
            // The installation line is sent before the start line so that the test runs on it.
            Send("C" + installation + "\r");
        }
        Send(startLine);
        std::vector<std::string> frames;
        for (int frame = 0; frame < count; ++frame) {
            // A one-period wait collects exactly one frame, because frames come on period
            // boundaries.
            frames.push_back(Wait(options_.TestFramePeriod));
        }
        return frames;
    }
};

int Field(const std::string& frame, std::size_t position, std::size_t width)
{
    // std::stoi skips leading blanks and throws on a field with no digits, which fails the test as
    // an error.
    return std::stoi(frame.substr(position, width));
}

TEST_F(DiagnosticFramesTest, TraceFrameHoldsCupMinimumMaximumAndOneHundredAndOneSamples)
{
    // The second frame is taken, so its cup field must read 0002.
    const std::string frame = Frames("O1\r", 2)[1];
    EXPECT_EQ(frame.substr(1, 4), "0002");
    // 9999 is the largest four-digit value, so any sample lowers it.
    int lowest = 9999;
    int highest = 0;
    for (std::size_t sample = 0; sample < 101; ++sample) {
        const int value = std::stoi(frame.substr(13 + sample * 4, 4));
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(std::stoi(frame.substr(5, 4)), lowest);
    EXPECT_EQ(std::stoi(frame.substr(9, 4)), highest);
    // A sample of at least 60 means the trace saw more than an empty cup.
    EXPECT_GE(highest, 60) << "a fruit passed";
}

TEST_F(DiagnosticFramesTest, FramesGoRoundTheInstalledLinesAndCups)
{
    const std::vector<std::string> frames = Frames("N0100\r", 4);
    EXPECT_EQ(frames[0].substr(1, 5), "10001");
    EXPECT_EQ(frames[1].substr(1, 5), "20001");
    EXPECT_EQ(frames[2].substr(1, 5), "10002");
    EXPECT_EQ(frames[3].substr(1, 5), "20002");
    // The character after the line and cup is a sign.
    EXPECT_TRUE(frames[0][6] == '+' || frames[0][6] == '-');
}

// One calibration frame: the pass count, the factor in use and the sample as weighed with it, four
// digits each from positions 2, 6 and 10.
struct CalibrationPass {
    int Passes;
    int Factor;
    int Weight;
};

// The passes of each line, in the order the frames came.
std::map<int, std::vector<CalibrationPass>> PassesByLine(const std::vector<std::string>& frames)
{
    std::map<int, std::vector<CalibrationPass>> lines;
    for (const std::string& frame : frames) {
        EXPECT_EQ(frame.front(), 'P');
        // The line digit keys the map, so lines come out sorted and each line keeps its passes in
        // arrival order.
        lines[frame[1] - '0'].push_back(
            {Field(frame, 2, 4), Field(frame, 6, 4), Field(frame, 10, 4)});
    }
    return lines;
}

TEST_F(DiagnosticFramesTest, LineCalibrationConvergesOnEachLinesTrueFactor)
{
    // The fixture's factors 1234 and 2345 start far off: 2345 is more than twice any true
    // factor, so the line has the longest way to go.
    constexpr int kSample = 250;
    constexpr std::size_t kPassesToConverge = 12;
    // Sixty frames alternate between the two lines, so each line gets the 30 passes checked below.
    const auto lines = PassesByLine(Frames("P250\r", 60));
    ASSERT_EQ(lines.size(), 2U);
    const std::map<int, int> installed{{1, 1234}, {2, 2345}};
    for (const auto& [line, passes] : lines) {
        SCOPED_TRACE(line);
        const int trueFactor = TrueLineFactor(options_.Seed, line);
        EXPECT_GE(trueFactor, 720);
        EXPECT_LE(trueFactor, 1080);
        ASSERT_EQ(passes.size(), 30U);
        EXPECT_EQ(passes.front().Factor, installed.at(line));
        EXPECT_NEAR(passes.front().Weight, kSample * installed.at(line) / trueFactor, 1);
        for (std::size_t pass = 0; pass < passes.size(); ++pass) {
            EXPECT_EQ(passes[pass].Passes, static_cast<int>(pass) + 1);
            if (pass > 0) {
                // The factor never moves away from the true one. The weight may move away by up to
                // 2 per pass, from rounding.
                EXPECT_LE(std::abs(passes[pass].Factor - trueFactor),
                          std::abs(passes[pass - 1].Factor - trueFactor));
                EXPECT_LE(std::abs(passes[pass].Weight - kSample),
                          std::abs(passes[pass - 1].Weight - kSample) + 2);
            }
            if (pass >= kPassesToConverge) {
                EXPECT_EQ(passes[pass].Factor, trueFactor);
                EXPECT_NEAR(passes[pass].Weight, kSample, 1);
            }
        }
        // The factor is still off on the third pass, so it does not reach the true value in a
        // single jump.
        EXPECT_NE(passes[2].Factor, trueFactor) << "K moves step by step";
    }
}

struct SampleCase {
    const char* StartLine;
    int Sample;
};

class SampleWeightTest : public DiagnosticFramesTest,
                         public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleWeightTest, TheConvergedWeightIsTheSampleOfTheStartCommand)
{
    // No factors installed: each line starts from one of its own near the middle.
    std::string installation = kInstallationString;
    // Zeroing the eight characters from position 24 leaves the lines with no factors. The first
    // pass then starts between 900 and 1000.
    installation.replace(24, 8, "00000000");
    const auto lines = PassesByLine(Frames(GetParam().StartLine, 40, installation));
    for (const auto& [line, passes] : lines) {
        SCOPED_TRACE(line);
        EXPECT_GE(passes.front().Factor, 900);
        EXPECT_LE(passes.front().Factor, 1000);
        EXPECT_EQ(passes.back().Factor, TrueLineFactor(options_.Seed, line));
        EXPECT_NEAR(passes.back().Weight, GetParam().Sample, 1);
    }
}

// 250 and 999 are used as given. An empty sample, a sample with a non-digit, or 1000, which is
// past three digits, falls back to 500.
INSTANTIATE_TEST_SUITE_P(Arguments, SampleWeightTest,
                         ::testing::Values(SampleCase{"P250\r", 250}, SampleCase{"P999\r", 999},
                                           SampleCase{"P\r", 500}, SampleCase{"P2x0\r", 500},
                                           SampleCase{"P1000\r", 500}));

struct WindowCase {
    const char* StartLine;
    int WindowStart;  // sample positions 1..100
    int WindowEnd;
};

class TraceWindowTest : public DiagnosticFramesTest,
                        public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TraceWindowTest, TheFlatTopCoversTheWeighingWindowOfTheTracedLine)
{
    // Windows 10..25 on line 1, 40..60 on line 2, none on line 3, 80..99 on line 4.
    std::string installation = kInstallationString;
    installation.replace(8, 16, "1025406000008099");
    // The start line's second character is the traced line.
    const int line = GetParam().StartLine[1] - '0';
    const std::vector<std::string> frames = Frames(GetParam().StartLine, 12, installation);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const std::string& frame = frames[index];
        SCOPED_TRACE(index);
        ASSERT_EQ(frame.size(), 418U);
        const int cup = Field(frame, 1, 4);
        // Twelve frames cover cups 1..10 and then wrap to cups 1 and 2.
        EXPECT_EQ(cup, static_cast<int>(index % 10) + 1) << "cups run 1..10";
        std::vector<int> samples;
        for (std::size_t sample = 0; sample < 101; ++sample) {
            samples.push_back(Field(frame, 13 + sample * 4, 4));
        }
        const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_EQ(Field(frame, 5, 4), *lowest);
        EXPECT_EQ(Field(frame, 9, 4), *highest);
        EXPECT_GE(*highest, CupTare(options_.Seed, line, cup) + 60) << "the cup and a fruit";
        for (int position = 1; position <= 101; ++position) {
            const int value = samples[static_cast<std::size_t>(position - 1)];
            if (position >= GetParam().WindowStart && position <= GetParam().WindowEnd) {
                // Inside the window every sample lies within 3 of the peak. Outside it, samples
                // more than 13 positions away must be at most 3. For the window 10..25, that means
                // every position from 39 on, while nothing below the window is checked.
                EXPECT_GE(value, *highest - 3) << "flat at position " << position;
            } else if (position < GetParam().WindowStart - 13 ||
                       position > GetParam().WindowEnd + 13) {
                EXPECT_LE(value, 3) << "empty at position " << position;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TraceWindowTest,
                         ::testing::Values(WindowCase{"O1300\r", 10, 25},
                                           WindowCase{"O2300\r", 40, 60},
                                           WindowCase{"O3300\r", 31, 70},  // where it always was
                                           WindowCase{"O4300\r", 80, 99}));

TEST_F(DiagnosticFramesTest, StoredNetFramesCarryTheCupTare)
{
    const std::string frame = Frames("S\r", 2)[1];
    EXPECT_EQ(frame.substr(1, 5), "20001");
    EXPECT_EQ(frame.substr(6, 4), NumberField(CupTare(options_.Seed, 2, 1), 4));
}

TEST_F(DiagnosticFramesTest, EncoderCountsRevolutionsAndShiftsNewErrorsIn)
{
    // 1002 frames let the three-digit revolution count wrap from 999 back to 0.
    const std::vector<std::string> frames = Frames("T\r", 1002);
    std::array<int, 5> previous{};
    int changes = 0;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const std::string& frame = frames[index];
        SCOPED_TRACE(index);
        ASSERT_EQ(frame.size(), 29U);
        EXPECT_EQ(Field(frame, 1, 3), static_cast<int>(index % 1000));
        // The four digits from position 4 stay within 1 of 1000 on every revolution.
        EXPECT_NEAR(Field(frame, 4, 4), 1000, 1);
        std::array<int, 5> errors{};
        for (std::size_t count = 0; count < errors.size(); ++count) {
            errors[count] = Field(frame, 8 + count * 4, 4);
        }
        if (errors != previous) {
            ++changes;
            EXPECT_GT(errors[0], 0) << "the newest error leads";
            // On a change, the newest error enters at the front and the four older ones shift one
            // place back, so the oldest drops out.
            EXPECT_TRUE(std::equal(previous.begin(), previous.end() - 1, errors.begin() + 1))
                << "the older ones move down by one";
        }
        previous = errors;
    }
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 100) << "most revolutions lose no step";
}

TEST_F(DiagnosticFramesTest, APacedLineDropsFramesRatherThanPilingThemUp)
{
    options_.TestFramePeriod = 100ms;  // a trace frame takes about 218 ms on the wire
    Initialise();
    Unit().SetPaced(true);
    std::string received = Send("O1\r");
    for (int millisecond = 0; millisecond < 2000; ++millisecond) {
        // Waiting in 1 ms steps gives the paced line room to drain bytes as time passes.
        received += Wait(1ms);
    }
    Send("\x1b");
    // The extra second lets the last frame finish, so the echoed escape arrives as the last byte.
    received += Wait(1s);
    ASSERT_EQ(received.back(), '\x1b');
    received.pop_back();
    ASSERT_EQ(received.substr(0, 3), "O1\r");
    received.erase(0, 3);
    // The escape must not cut a frame short.
    ASSERT_EQ(received.size() % 418, 0U) << "whole frames only";
    // At 100 ms per period, 2 s would hold 20 frames. The line manages only about 2000 / 218 ≈ 9,
    // so the surplus frames are dropped rather than queued.
    EXPECT_LE(received.size() / 418, 10U);
    EXPECT_GE(received.size() / 418, 5U);
}

}  // namespace
}  // namespace ortavel::sim::testing
