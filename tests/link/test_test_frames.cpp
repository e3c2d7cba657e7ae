/*
 * Tests TestFrameBuffer, which collects bytes over successive reads and hands on at most one frame
 * per read. A frame runs from a marker character to the next carriage return. Also tested are the
 * decoders that read fixed-position fields from the TestFrame that Receive returns; its buffer,
 * marker and end locate the frame's text. TraceEchoSkip removes one character from the first chunk
 * that holds a line end.
 */
#include "link/test_frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ortavel {
namespace {

// A trace as the unit sends it: "O", cup, minimum, maximum, then samples 1, 2, 3 ...
std::string TraceFrame(const std::string& cup, int sampleCount = 101)
{
    // With 101 samples the frame has 1 + 4 + 4 + 4 + 404 = 417 characters before its carriage
    // return.
    std::string frame = "O" + cup + "0001" + "0250";
    for (int sample = 1; sample <= sampleCount; ++sample) {
        const std::string digits = std::to_string(sample);
        frame += std::string(4 - digits.size(), '0') + digits;
    }
    return frame + "\r";
}

// The frame each read that brings bytes hands on, in order; nullopt for none.
struct BufferCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::optional<std::string>> frames;  // from the marker to the carriage return
    std::string left;                                // what the buffer keeps at the end
};

class TestFrameBufferTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(TestFrameBufferTest, DecodesOneFramePerRead)
{
    const BufferCase& c = GetParam();
    // Each read hands on at most one frame. A second complete frame in the same read waits for the
    // next read, and the buffer keeps what follows the last frame handed on.
    TestFrameBuffer buffer(kEmptyCupsMarker);
    std::vector<std::optional<std::string>> frames;
    for (const std::string& read : c.reads) {
        const std::optional<TestFrame> frame = buffer.Receive(read);
        // marker and end index into the frame's buffer, with end on the carriage return, so this
        // takes that span inclusively.
        frames.push_back(frame ? std::optional(frame->buffer.substr(frame->marker,
                                                                    frame->end - frame->marker + 1))
                               : std::nullopt);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(buffer.Buffer(), c.left);
}

// When line ends come before the marker, the read that completes the frame hands on nothing. The
// frame comes out one read later after "\r\n", and two reads later after two separate "\r" reads.
INSTANTIATE_TEST_SUITE_P(
    Reads, TestFrameBufferTest,
    ::testing::Values(
        BufferCase{"TwoFramesInOneReadTheSecondAfterTheNextBytes",
                   {"N10001+0002\rN20001-0003\r", "N"},
                   {"N10001+0002\r", "N20001-0003\r"},
                   "N"},
        BufferCase{"AFrameSplitOverReads",
                   {"N1000", "1+0002", "\r"},
                   {std::nullopt, std::nullopt, "N10001+0002\r"},
                   ""},
        BufferCase{"ALineEndBeforeTheMarkerIsDroppedThenTheFrameDecoded",
                   {"\r\nN10003+0001\r", "\n"},
                   {std::nullopt, "N10003+0001\r"},
                   "\n"},
        BufferCase{"TextBeforeTheMarkerWithinTheFrameIsSkipped",
                   {"xyN20004+0000\r"},
                   {"N20004+0000\r"},
                   ""},
        // With no marker at all nothing is dropped: the line ends wait for a marker to come.
        BufferCase{"LineEndsWithoutAMarkerWait",
                   {"\r", "\r", "N10001+0001\r", "x", "x"},
                   {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "N10001+0001\r"},
                   "xx"}),
    [](const ::testing::TestParamInfo<BufferCase>& sample) {
        return std::string(sample.param.name);
    });

// The frame of one read; its marker is the first character that is not an "x".
TestFrame Found(const std::string& text)
{
    // The marker is the first non-"x" character, so any leading "x"s act as noise; value_or lets
    // the test reach its expectations even when no frame is found.
    TestFrameBuffer buffer(text[text.find_first_not_of('x')]);
    std::optional<TestFrame> frame = buffer.Receive(text);
    EXPECT_TRUE(frame.has_value());
    return frame.value_or(TestFrame{});
}

TEST(TestFrameBufferLimit, NoiseWithoutFramesIsDroppedAndTheNextFrameStillComes)
{
    TestFrameBuffer buffer('N');
    for (int read = 0; read < 100; ++read) {
        EXPECT_FALSE(buffer.Receive(std::string(100, 'x') + (read % 2 == 0 ? "\r" : "")));
    }
    // About 10 000 characters without a marker still leave the buffer within 4096.
    EXPECT_LE(buffer.Buffer().size(), 4096U);
    // The 5 000 noise bytes are dropped, but the frame start that follows them survives.
    EXPECT_FALSE(buffer.Receive(std::string(5000, 'y') + "N1000"));
    EXPECT_EQ(buffer.Buffer(), "N1000");  // a frame's start is kept
    const auto frame = buffer.Receive("2+0003\r");
    ASSERT_TRUE(frame);
    EXPECT_EQ(DecodeEmptyCupsFrame(*frame).Value, "+0003");
}

TEST(TraceFrame, SamplesStartingAtOrBeforePosition414AreTaken)
{
    struct Case {
        std::size_t markerPosition;  // 1-based
        std::size_t samples;
    };
    // Sample k starts at marker position + 13 + 4(k - 1). With the marker at 1, sample 101 starts
    // at 414. At 2, sample 101 would start at 415, so 100 remain. At 10, sample 98 starts at 411
    // and sample 99 at 415, so 98 remain.
    for (const Case c : {Case{1, 101}, Case{2, 100}, Case{10, 98}}) {
        SCOPED_TRACE(c.markerPosition);
        const rcTracciaGrafica record =
            DecodeTraceFrame(Found(std::string(c.markerPosition - 1, 'x') + TraceFrame("0007")));
        EXPECT_EQ(record.SampleCount, c.samples);
        EXPECT_EQ(record.Samples[0], "0001");
        // The last sample kept is its own number in four digits, and the slot after it is empty.
        EXPECT_EQ(record.Samples[c.samples - 1],
                  std::string(c.samples < 100 ? "00" : "0") + std::to_string(c.samples));
        EXPECT_EQ(record.Samples[c.samples], "");
    }
}

TEST(TraceFrame, KeepsTheCupAndLimitsAsTexts)
{
    const rcTracciaGrafica record = DecodeTraceFrame(Found(TraceFrame("0000")));
    EXPECT_EQ(record.Cup, "0000");
    EXPECT_EQ(record.Minimum, "0001");
    EXPECT_EQ(record.Maximum, "0250");
}

// A short trace still counts its samples by position; those past its carriage return are
// empty, whatever the buffer holds after it.
TEST(TraceFrame, AShortFrameLeavesTheMissingSamplesEmpty)
{
    for (const std::string after : {"", "O0004000100020003"}) {
        SCOPED_TRACE(after);
        const rcTracciaGrafica record = DecodeTraceFrame(Found(TraceFrame("0003", 2) + after));
        EXPECT_EQ(record.SampleCount, 101u);
        EXPECT_EQ(record.Samples[1], "0002");
        EXPECT_EQ(record.Samples[2], "");
        EXPECT_EQ(record.Samples[3], "");
    }
}

TEST(TraceEchoSkip, TheFirstChunkWithALineEndLosesItsFirstCharacterOnce)
{
    TraceEchoSkip skip;
    EXPECT_EQ(skip.Apply("O0001"), "O0001");
    // Only the first chunk holding a line end is trimmed, losing its leading carriage return;
    // chunks before and after pass unchanged.
    EXPECT_EQ(skip.Apply("\rO0002\r"), "O0002\r");
    EXPECT_EQ(skip.Apply("\rO0003\r"), "\rO0003\r");
}

TEST(QueuedFrames, EmptyCupsTakeTheValueUpToTheLineEnd)
{
    // Line at position 2, cup at 3 to 6 stored twice, then the value from 7 up to the carriage
    // return; the value is empty when the frame ends before 7.
    const rcCOntrolloTazzeVuote record = DecodeEmptyCupsFrame(Found("N30012-00031\r"));
    EXPECT_EQ(record.Line, "3");
    EXPECT_EQ(record.Cup, "0012");
    EXPECT_EQ(record.CupCopy, "0012");
    EXPECT_EQ(record.Value, "-00031");
    EXPECT_EQ(DecodeEmptyCupsFrame(Found("N3001\r")).Value, "");
}

TEST(QueuedFrames, LineCalibrationFields)
{
    // Line at position 2, then passes, line factor and weight in four characters each.
    const rcCalibrazioneLinee record = DecodeLineCalibrationFrame(Found("P2001712340503\r"));
    EXPECT_EQ(record.Line, "2");
    EXPECT_EQ(record.Passes, "0017");
    EXPECT_EQ(record.LineFactor, "1234");
    EXPECT_EQ(record.Weight, "0503");
}

TEST(StoredNetFrame, GoesToTheLineOfItsDigitOrLineOne)
{
    struct Case {
        const char* frame;
        int line;
        StoredNetValues values;
    };
    const Case cases[] = {
        {"S3001200450250  12\r", 3, {12, 45, 250, 12}},
        {"S7001200450250   1\r", 1, {12, 45, 250, 1}},
        {"Sx001200450250   1\r", 1, {12, 45, 250, 1}},
        {"S20012 abc12x40002\r", 2, {12, 0, 0, 2}},
        {"S4   0-012\r", 4, {0, -12, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const StoredNetReading reading = DecodeStoredNetFrame(Found(c.frame));
        EXPECT_EQ(reading.Line, c.line);
        EXPECT_EQ(reading.Values.Cup, c.values.Cup);
        EXPECT_EQ(reading.Values.Tare, c.values.Tare);
        EXPECT_EQ(reading.Values.Net, c.values.Net);
        EXPECT_EQ(reading.Values.Class, c.values.Class);
    }
}

TEST(StoredNetFrame, TheRecordRightAlignsEachValueInFour)
{
    // Values go back to text right-aligned in four characters, minus sign included.
    const rcTestMemorizzato record = StoredNetRecord(2, {12, 0, 250, -3});
    EXPECT_EQ(record.Line, "2");
    EXPECT_EQ(record.Cup, "  12");
    EXPECT_EQ(record.Tare, "   0");
    EXPECT_EQ(record.Net, " 250");
    EXPECT_EQ(record.Class, "  -3");
}

TEST(EncoderFrame, SevenValuesWithZeroForNonNumbers)
{
    struct Case {
        const char* frame;
        EncoderValues values;
    };
    // After "T" the first value takes three characters and the other six take four each; a
    // non-number or a missing field becomes 0.
    const Case cases[] = {
        {"T123100000010002000300040012\r", {123, 1000, 1, 2, 3, 4, 12}},
        {"Tx23100000010002000300040012\r", {0, 1000, 1, 2, 3, 4, 12}},
        {"T123????000100020003\r", {123, 0, 1, 2, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(DecodeEncoderFrame(Found(c.frame)), c.values);
    }
    // EncoderRecord right-aligns each value in four characters.
    const rcTestEncoder record = EncoderRecord({123, 1000, 1, 0, 0, 0, 12});
    EXPECT_EQ(record.Values[0], " 123");
    EXPECT_EQ(record.Values[1], "1000");
    EXPECT_EQ(record.Values[2], "   1");
    EXPECT_EQ(record.Values[6], "  12");
}

}  // namespace
}  // namespace ortavel
