// The frames the control unit streams during a diagnostic test, with no thread and no port:
// the receive buffer that picks one frame per read, the records and values the frames give,
// and the records built from the latest values. The test threads drive these; tests and the
// fuzzer drive them directly.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

constexpr char kTraceMarker = 'O';
constexpr char kEmptyCupsMarker = 'N';
constexpr char kLineCalibrationMarker = 'P';
constexpr char kStoredNetMarker = 'S';
constexpr char kEncoderMarker = 'T';

constexpr char kFrameEnd = '\r';

// A frame found in the receive buffer: the whole buffer as it stood, the 0-based places of its
// marker and of its carriage return. Fields are cut out of the buffer from the marker on, so a
// frame shorter than its layout lends its fields whatever follows it.
struct TestFrame {
    std::string buffer;
    std::size_t marker = 0;
    std::size_t end = 0;
};

// The receive buffer of a test thread. Each read that brings bytes appends them and then does
// at most one thing: decode the frame at the first marker when the first carriage return
// follows it, or drop the text up to a carriage return that comes before the first marker.
// A frame waiting behind another in the same read is decoded after the next read that brings
// bytes. Text without a marker is kept as it is, up to a length no frame comes near.
class TestFrameBuffer {
public:
    explicit TestFrameBuffer(char marker) : marker_(marker) {}

    // The bytes of one read that brought some; the frame it completed, if any.
    std::optional<TestFrame> Receive(std::string_view chunk);

    const std::string& Buffer() const { return buffer_; }

private:
    void DropRunawayText();

    char marker_;
    std::string buffer_;
};

// The start command's line end comes back ahead of the first trace: the first chunk that holds
// a carriage return loses its first character, once per trace.
class TraceEchoSkip {
public:
    std::string_view Apply(std::string_view chunk);

private:
    bool skipped_ = false;
};

constexpr std::size_t kTraceSampleSlots = 102;
constexpr std::size_t kTraceSampleWidth = 4;
// The last 1-based buffer position at which a sample may start.
constexpr std::size_t kTraceLastSampleStart = 414;

struct rcTracciaGrafica {
    std::string Cup;
    std::string Minimum;
    std::string Maximum;
    std::array<std::string, kTraceSampleSlots> Samples;  // index 0 holds sample 1
    std::size_t SampleCount = 0;                         // 101 at most
};

struct rcCOntrolloTazzeVuote {
    std::string Line;
    std::string Cup;
    std::string CupCopy;
    std::string Value;
};

struct rcCalibrazioneLinee {
    std::string Line;
    std::string Passes;
    std::string LineFactor;
    std::string Weight;
};

// Built on request for one line: every number right-aligned in 4 characters.
struct rcTestMemorizzato {
    std::string Line;
    std::string Cup;
    std::string Tare;
    std::string Net;
    std::string Class;
};

// Built on request: revolutions, value and the five error counts, each right-aligned in 4.
struct rcTestEncoder {
    std::array<std::string, 7> Values;
};

constexpr int kStoredNetLines = 4;

// The latest values of one line of the stored-net test.
struct StoredNetValues {
    int Cup = 0;
    int Tare = 0;
    int Net = 0;
    int Class = 0;
};

struct StoredNetReading {
    int Line = 1;  // 1 to 4
    StoredNetValues Values;
};

using EncoderValues = std::array<int, 7>;

rcTracciaGrafica DecodeTraceFrame(const TestFrame& frame);
rcCOntrolloTazzeVuote DecodeEmptyCupsFrame(const TestFrame& frame);
rcCalibrazioneLinee DecodeLineCalibrationFrame(const TestFrame& frame);
// A line digit other than "1" to "4" counts as line 1.
StoredNetReading DecodeStoredNetFrame(const TestFrame& frame);
EncoderValues DecodeEncoderFrame(const TestFrame& frame);

rcTestMemorizzato StoredNetRecord(int line, const StoredNetValues& values);
rcTestEncoder EncoderRecord(const EncoderValues& values);

}  // namespace ortavel
