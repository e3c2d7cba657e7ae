/*
 * Collects a test thread's read chunks until a frame runs from its marker to a carriage return,
 * then turns that frame into text fields or integers. Field offsets count from the marker, so
 * offset 1 is the first character after it. Text records keep the unit's characters as they came.
 * The stored-net and encoder decoders parse numbers, and any field that does not parse reads 0.
 * The record builders format those numbers back, right-aligned in four characters.
 */
#include "link/test_frames.h"

#include <algorithm>
#include <utility>

#include "base/formats.h"
#include "base/numbers.h"

namespace ortavel {

namespace {

constexpr std::size_t kNumberWidth = 4;

// The width characters at offset from the frame's marker, or those of them the buffer holds.
std::string Field(const TestFrame& frame, std::size_t offset, std::size_t width)
{
    const std::size_t start = frame.marker + offset;
    // A start past the buffer gives empty text, since substr throws for a start beyond the size.
    if (start >= frame.buffer.size()) {
        return {};
    }
    return frame.buffer.substr(start, width);
}

int FieldValue(const TestFrame& frame, std::size_t offset, std::size_t width)
{
    // When TryStrToInt yields nothing, for empty or non-numeric text, the field reads 0 instead of
    // failing.
    return TryStrToInt(Field(frame, offset, width)).value_or(0);
}

std::string Number(int value)
{
    return RightAlignedNumber(value, kNumberWidth);
}

}  // namespace

std::optional<TestFrame> TestFrameBuffer::Receive(std::string_view chunk)
{
    buffer_.append(chunk);
    const std::size_t marker = buffer_.find(marker_);
    const std::size_t end = buffer_.find(kFrameEnd);
    // Without a carriage return nothing can finish yet; only the length limit applies.
    if (end == std::string::npos) {
        DropRunawayText();
        return std::nullopt;
    }
    if (marker != std::string::npos && marker < end) {
        // The frame holds its own copy of the buffer, so its marker and end offsets stay valid
        // after the erase below.
        TestFrame frame{buffer_, marker, end};
        // Erases through the carriage return, including any text ahead of the marker.
        buffer_.erase(0, end + 1);
        return frame;
    }
    // A carriage return ahead of the first marker ends text that is no frame, so that text goes;
    // with no marker at all it stays.
    if (marker != std::string::npos) {
        buffer_.erase(0, end + 1);
    }
    DropRunawayText();
    return std::nullopt;
}

// No frame is near this long; text that grows past it without making one is noise on the line
// (a wrong speed, a unit sending something else). Only a frame's possible start is kept.
void TestFrameBuffer::DropRunawayText()
{
    constexpr std::size_t kLongestUnfinishedText = 4096;
    if (buffer_.size() <= kLongestUnfinishedText) {
        return;
    }
    const std::size_t lastMarker = buffer_.rfind(marker_);
    // A last marker at index 0 would erase nothing and leave the buffer over the limit, so the
    // whole buffer goes. Example: 5000 characters with the last marker at 4900 keep 100.
    const bool keepsFrameStart = lastMarker != std::string::npos && lastMarker > 0;
    buffer_.erase(0, keepsFrameStart ? lastMarker : buffer_.size());
}

std::string_view TraceEchoSkip::Apply(std::string_view chunk)
{
    // skipped_ is never reset, so one object removes one character in its whole life: the chunk's
    // first, wherever the carriage return lies.
    if (!skipped_ && chunk.find(kFrameEnd) != std::string_view::npos) {
        skipped_ = true;
        chunk.remove_prefix(1);
    }
    return chunk;
}

namespace {

// A sample of a trace: never past the frame's carriage return, so that a short trace neither
// writes its line end into the ".osc" file nor lends its samples what follows it.
std::string TraceSample(const TestFrame& frame, std::size_t offset)
{
    const std::size_t start = frame.marker + offset;
    // A sample starting at or after the carriage return is empty.
    if (start >= frame.end) {
        return {};
    }
    return frame.buffer.substr(start, std::min(kTraceSampleWidth, frame.end - start));
}

}  // namespace

rcTracciaGrafica DecodeTraceFrame(const TestFrame& frame)
{
    rcTracciaGrafica record;
    record.Cup = Field(frame, 1, kNumberWidth);
    record.Minimum = Field(frame, 5, kNumberWidth);
    record.Maximum = Field(frame, 9, kNumberWidth);
    constexpr std::size_t kFirstSample = 13;
    // With the marker at index 0, offsets 13 to 413 pass the bound and give 101 samples; a later
    // marker gives fewer.
    for (std::size_t offset = kFirstSample;
         frame.marker + offset < kTraceLastSampleStart && record.SampleCount < kTraceSampleSlots;
         offset += kTraceSampleWidth) {
        // Samples past the frame's end are still counted, as empty strings.
        record.Samples[record.SampleCount++] = TraceSample(frame, offset);
    }
    return record;
}

rcCOntrolloTazzeVuote DecodeEmptyCupsFrame(const TestFrame& frame)
{
    constexpr std::size_t kValueOffset = 6;
    rcCOntrolloTazzeVuote record;
    record.Line = Field(frame, 1, 1);
    record.Cup = Field(frame, 2, kNumberWidth);
    record.CupCopy = record.Cup;
    const std::size_t valueStart = frame.marker + kValueOffset;
    // Value runs from offset 6 up to the carriage return, so its width follows the frame.
    if (valueStart < frame.end) {
        record.Value = frame.buffer.substr(valueStart, frame.end - valueStart);
    }
    return record;
}

rcCalibrazioneLinee DecodeLineCalibrationFrame(const TestFrame& frame)
{
    rcCalibrazioneLinee record;
    record.Line = Field(frame, 1, 1);
    record.Passes = Field(frame, 2, kNumberWidth);
    record.LineFactor = Field(frame, 6, kNumberWidth);
    record.Weight = Field(frame, 10, kNumberWidth);
    return record;
}

StoredNetReading DecodeStoredNetFrame(const TestFrame& frame)
{
    StoredNetReading reading;
    const std::string digit = Field(frame, 1, 1);
    // Only a single digit "1" to "4" changes Line, so the Line - 1 index used by Store stays
    // within 0 to 3.
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '4') {
        reading.Line = digit[0] - '0';
    }
    reading.Values.Cup = FieldValue(frame, 2, kNumberWidth);
    reading.Values.Tare = FieldValue(frame, 6, kNumberWidth);
    reading.Values.Net = FieldValue(frame, 10, kNumberWidth);
    reading.Values.Class = FieldValue(frame, 14, kNumberWidth);
    return reading;
}

EncoderValues DecodeEncoderFrame(const TestFrame& frame)
{
    constexpr std::size_t kRevolutionsWidth = 3;
    constexpr std::size_t kFirstError = 8;
    EncoderValues values{};
    values[0] = FieldValue(frame, 1, kRevolutionsWidth);
    values[1] = FieldValue(frame, 4, kNumberWidth);
    // Fills values[2] to values[6] from offsets 8, 12, 16, 20 and 24. Offsets 1 to 3 hold the
    // revolutions and 4 to 7 the value.
    for (std::size_t error = 0; error + 2 < values.size(); ++error) {
        values[error + 2] = FieldValue(frame, kFirstError + kNumberWidth * error, kNumberWidth);
    }
    return values;
}

rcTestMemorizzato StoredNetRecord(int line, const StoredNetValues& values)
{
    // The line number goes through to_string unpadded; only the four values are right-aligned.
    return {std::to_string(line), Number(values.Cup), Number(values.Tare), Number(values.Net),
            Number(values.Class)};
}

rcTestEncoder EncoderRecord(const EncoderValues& values)
{
    rcTestEncoder record;
    for (std::size_t index = 0; index < values.size(); ++index) {
        record.Values[index] = Number(values[index]);
    }
    return record;
}

}  // namespace ortavel
