// Any bytes on the line during a diagnostic test, in reads of up to 600 bytes, for each kind of
// test: every frame handed on starts at its marker and ends at the buffer's first carriage
// return, no read hands on more than one frame, and every record's fields keep their widths
// (a trace at most 101 samples, the latest-value records exactly 4 characters a field).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "link/test_frames.h"

using ortavel::fuzz::Check;

namespace {

// Every read brings 1 to 600 bytes: the count from the input is reduced modulo this limit and then
// raised by one.
constexpr std::size_t kReadLimit = 600;

// The first input byte, modulo the five entries, picks a marker, and its index is the test kind
// that the switch below decodes. Case 0 is the trace, 1 the empty cups, 2 the line calibration, 3
// the stored net and the rest the encoder, so this order and those cases must change together.
constexpr char kMarkers[] = {ortavel::kTraceMarker, ortavel::kEmptyCupsMarker,
                             ortavel::kLineCalibrationMarker, ortavel::kStoredNetMarker,
                             ortavel::kEncoderMarker};

void CheckTrace(const ortavel::TestFrame& frame)
{
    const ortavel::rcTracciaGrafica record = ortavel::DecodeTraceFrame(frame);
    Check(record.Cup.size() <= 4 && record.Minimum.size() <= 4 && record.Maximum.size() <= 4);
    Check(record.SampleCount <= 101);
    // When the marker is the buffer's first byte, the decoded trace must hold all 101 samples.
    Check(frame.marker != 0 || record.SampleCount == 101);
    for (std::size_t index = 0; index < record.Samples.size(); ++index) {
        // Samples up to SampleCount hold at most 4 characters, and those past it must be empty.
        Check(record.Samples[index].size() <= (index < record.SampleCount ? 4U : 0U));
        // A sample never reaches past its frame's line end.
        Check(record.Samples[index].find(ortavel::kFrameEnd) == std::string::npos);
    }
}

void CheckEmptyCups(const ortavel::TestFrame& frame)
{
    const ortavel::rcCOntrolloTazzeVuote record = ortavel::DecodeEmptyCupsFrame(frame);
    Check(record.Line.size() <= 1 && record.Cup.size() <= 4 && record.CupCopy == record.Cup);
    Check(record.Value.find(ortavel::kFrameEnd) == std::string::npos);
}

void CheckLineCalibration(const ortavel::TestFrame& frame)
{
    const ortavel::rcCalibrazioneLinee record = ortavel::DecodeLineCalibrationFrame(frame);
    Check(record.Line.size() <= 1 && record.Passes.size() <= 4);
    Check(record.LineFactor.size() <= 4 && record.Weight.size() <= 4);
}

void CheckStoredNet(const ortavel::TestFrame& frame)
{
    const ortavel::StoredNetReading reading = ortavel::DecodeStoredNetFrame(frame);
    // The line must stay in 1..kStoredNetLines, whatever bytes the frame held.
    Check(reading.Line >= 1 && reading.Line <= ortavel::kStoredNetLines);
    const ortavel::rcTestMemorizzato record =
        ortavel::StoredNetRecord(reading.Line, reading.Values);
    // Unlike the other records, these fields must come out exactly 1 and 4 characters long, not
    // merely at most.
    Check(record.Line.size() == 1);
    for (const std::string* field : {&record.Cup, &record.Tare, &record.Net, &record.Class}) {
        Check(field->size() == 4);
    }
}

void CheckEncoder(const ortavel::TestFrame& frame)
{
    const ortavel::rcTestEncoder record =
        ortavel::EncoderRecord(ortavel::DecodeEncoderFrame(frame));
    for (const std::string& value : record.Values) {
        Check(value.size() == 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no marker to choose.
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // For example, a first byte of 7 gives 7 % 5 = 2, the line calibration marker.
    const std::size_t kind = static_cast<unsigned char>(input[0]) % std::size(kMarkers);
    const char marker = kMarkers[kind];
    ortavel::TestFrameBuffer buffer(marker);
    ortavel::TraceEchoSkip echoSkip;
    std::size_t index = 1;
    while (index < input.size()) {
        // Each read: two bytes say how many bytes it brings (1..600).
        std::size_t readSize = static_cast<unsigned char>(input[index++]);
        if (index < input.size()) {
            readSize = readSize * 256 + static_cast<unsigned char>(input[index++]);
        }
        // Bytes 0x02 0x58 give 2*256+88 = 600, which maps to 600 % 600 + 1 = 1. Bytes 0x00 0x05
        // give 6. When only one byte is left, that byte alone is the count.
        readSize = readSize % kReadLimit + 1;
        // substr stops at the input's end, so the last chunk can be shorter than readSize.
        std::string_view chunk = input.substr(index, readSize);
        index += chunk.size();
        if (chunk.empty()) {
            // The count bytes took the rest of the input.
            break;
        }
        if (marker == ortavel::kTraceMarker) {
            // Only the trace test goes through the echo skip, which may shorten the chunk.
            chunk = echoSkip.Apply(chunk);
        }
        const std::size_t before = buffer.Buffer().size();
        const auto frame = buffer.Receive(chunk);
        // The buffer may keep or drop bytes, but it never grows by more than the read brought.
        Check(buffer.Buffer().size() <= before + chunk.size());
        if (!frame) {
            continue;
        }
        Check(frame->marker < frame->end && frame->end < frame->buffer.size());
        Check(frame->buffer[frame->marker] == marker);
        // The line end and the marker must each be the first of their kind in the buffer.
        Check(frame->buffer.find(ortavel::kFrameEnd) == frame->end);
        Check(frame->buffer.find(marker) == frame->marker);
        // What stays buffered is exactly what followed the frame's line end, ready for the next
        // read.
        Check(buffer.Buffer() == frame->buffer.substr(frame->end + 1));
        switch (kind) {
            case 0:
                CheckTrace(*frame);
                break;
            case 1:
                CheckEmptyCups(*frame);
                break;
            case 2:
                CheckLineCalibration(*frame);
                break;
            case 3:
                CheckStoredNet(*frame);
                break;
            default:
                CheckEncoder(*frame);
                break;
        }
    }
    return 0;
}
