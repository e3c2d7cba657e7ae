/*
 * Builds request records from the colour settings, encodes request bodies and decodes reply
 * bodies. RecordWriter appends each field little-endian in the record's order, so a body's length
 * follows from its fields. RecordReader reads each field at a fixed offset and gives 0 past the
 * end, so a short reply decodes with zeros rather than failing. Offsets a decoder does not name
 * are skipped.
 */
#include "colour/colour_records.h"

#include <algorithm>

namespace ortavel {

namespace {

// Writes numbers little-endian, in the order the record lays them out.
class RecordWriter {
public:
    explicit RecordWriter(std::size_t size) { bytes_.reserve(size); }

    RecordWriter& Byte(std::uint8_t value)
    {
        bytes_ += static_cast<char>(value);
        return *this;
    }
    RecordWriter& Word(std::uint16_t value)
    {
        // 0x1234 goes as 0x34, then 0x12.
        return Byte(static_cast<std::uint8_t>(value & 0xFF))
            .Byte(static_cast<std::uint8_t>(value >> 8));
    }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads little-endian numbers at their offsets; bytes past the end of the text read as 0.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t Byte(std::size_t offset) const
    {
        return offset < bytes_.size() ? static_cast<std::uint8_t>(bytes_[offset]) : 0;
    }
    std::uint16_t Word(std::size_t offset) const
    {
        // Bytes 0x34, 0x12 read back as 0x1234.
        return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    std::uint32_t DoubleWord(std::size_t offset) const
    {
        return static_cast<std::uint32_t>(Word(offset)) |
               static_cast<std::uint32_t>(Word(offset + 2)) << 16;
    }

private:
    std::string_view bytes_;
};

constexpr std::size_t kUnitInfoLineField = 128;

// Start is 0 or 128 here; the line runs through its first line feed within the 128-byte field, or
// is the whole field, zero bytes included, when there is none.
std::string UnitInfoLine(const UnitInfo& info, std::size_t start)
{
    const auto first = info.Bytes.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = first + kUnitInfoLineField;
    const auto lineFeed = std::find(first, last, std::uint8_t{'\n'});
    return std::string(first, lineFeed == last ? last : lineFeed + 1);
}

}  // namespace

EncoderSettings EncoderSettingsOf(const ColourSettings& settings)
{
    return {settings.EncoderZeroDelay, settings.EncoderSteps, settings.CupsPerEncoder,
            settings.WeightDelay};
}

VideoSettings VideoSettingsOf(const ColourSettings& settings)
{
    return {settings.Videos};
}

ColourWindows ColourWindowsOf(const ColourSettings& settings)
{
    return {settings.Windows, settings.RotationType, settings.MovementDirection};
}

ColourLevels ColourLevelsOf(const ColourSettings& settings)
{
    return {settings.OperatingMode, settings.Channels};
}

std::string EncodeEncoderSettings(const EncoderSettings& record)
{
    return RecordWriter(kEncoderSettingsSize)
        .Word(record.ZeroDelay)
        .Word(record.Steps)
        .Word(record.CupsPerEncoder)
        .Word(record.WeightDelay)
        .Take();
}

std::string EncodeVideoSettings(const VideoSettings& record)
{
    RecordWriter writer(kVideoSettingsSize);
    for (const auto& channel : record.Channels) {
        writer.Word(channel.ResolutionX).Word(channel.ResolutionY).Word(channel.Format);
    }
    return writer.Take();
}

std::string EncodeColourWindows(const ColourWindows& record)
{
    RecordWriter writer(kColourWindowsSize);
    for (const auto& window : record.Windows) {
        // Eight bytes for each of the four windows, then the two single bytes: 34 in all.
        writer.Word(window.XCentre).Word(window.XWidth).Word(window.YHeight).Word(window.YOffset);
    }
    return writer.Byte(record.RotationType).Byte(record.MovementDirection).Take();
}

std::string EncodeColourLevels(const ColourLevels& record)
{
    RecordWriter writer(kColourLevelsSize);
    // The operating mode is followed by one zero byte, then four bytes per line, then a zero word:
    // 2 + 4 × 4 + 2 = 20, kColourLevelsSize.
    writer.Byte(record.OperatingMode).Byte(0);
    for (const auto& line : record.Lines) {
        writer.Byte(line.MinimumLevel).Byte(line.MaximumSaturation).Word(line.RotationFactor);
    }
    return writer.Word(0).Take();
}

std::string EncodeColourProgram(const ColourProgram& record)
{
    RecordWriter writer(kColourProgramSize);
    for (const auto& limits : record.Classes) {
        for (const std::uint16_t limit : limits) {
            writer.Word(limit);
        }
    }
    // After the class limits come the edited flag, a zero byte, then four words ending with the
    // slot.
    return writer.Byte(record.Edited)
        .Byte(0)
        .Word(record.FacetLimit)
        .Word(record.MinimumLimit)
        .Word(record.BandShift)
        .Word(record.Slot)
        .Take();
}

EncoderStatus DecodeEncoderStatus(std::string_view body)
{
    const RecordReader reader(body);
    return {reader.Byte(0), reader.Byte(1), reader.Word(2),
            reader.Word(4), reader.Word(6), reader.Word(8)};
}

VideoStatus DecodeVideoStatus(std::string_view body)
{
    const RecordReader reader(body);
    VideoStatus status;
    status.Configured = reader.Byte(0);
    for (std::size_t channel = 0; channel < status.Channels.size(); ++channel) {
        // Byte 1 is not read; channel 0 takes bytes 2 to 9 and channel 1 bytes 10 to 17, each
        // leaving its second byte unread, ending at the 18-byte size.
        const std::size_t offset = 2 + 8 * channel;
        status.Channels[channel] = {reader.Byte(offset), reader.Word(offset + 2),
                                    reader.Word(offset + 4), reader.Byte(offset + 6),
                                    reader.Byte(offset + 7)};
    }
    return status;
}

ColourStatus DecodeColourStatus(std::string_view body)
{
    const RecordReader reader(body);
    // Byte 1 is skipped; the program number is the word at offset 2.
    return {reader.Byte(0), reader.Word(2)};
}

UnitInfo DecodeUnitInfo(std::string_view body)
{
    UnitInfo info;
    // Up to 640 bytes are copied; a shorter body leaves the rest zero.
    std::copy_n(body.begin(), std::min(body.size(), info.Bytes.size()), info.Bytes.begin());
    return info;
}

DirectVideoHeader DecodeDirectVideoHeader(std::string_view body)
{
    // Only bytes 4 to 7 carry the payload length; the first four are not read.
    return {RecordReader(body).DoubleWord(4)};
}

SyncVideoHeader DecodeSyncVideoHeader(std::string_view body)
{
    const RecordReader reader(body);
    // Byte 0 and bytes 6 and 7 are not read; the two counts are bytes 8 to 11 and 12 to 15, taken
    // as signed.
    return {reader.Byte(1), reader.Word(2), reader.Word(4),
            static_cast<std::int32_t>(reader.DoubleWord(8)),
            static_cast<std::int32_t>(reader.DoubleWord(12))};
}

StoredDataRecord DecodeStoredDataRecord(std::string_view body)
{
    const RecordReader reader(body);
    StoredDataRecord record;
    for (std::size_t line = 0; line < record.Lines.size(); ++line) {
        record.Lines[line] = {reader.Word(2 + 2 * line),  reader.Word(10 + 2 * line),
                              reader.Word(18 + 2 * line), reader.Word(26 + 2 * line),
                              reader.Word(34 + 2 * line), reader.Byte(42 + line)};
    }
    return record;
}

std::uint64_t SyncPayloadLength(const SyncVideoHeader& header)
{
    // Summed in 64 bits so two large counts cannot overflow; first 100 and second 50 with element
    // size 3 give 450, while first -10 and second 5 give 0.
    const std::int64_t count = static_cast<std::int64_t>(header.FirstCount) + header.SecondCount;
    return count > 0 ? static_cast<std::uint64_t>(count) * header.ElementSize : 0;
}

std::string UnitInfoText(const UnitInfo& info)
{
    // Only the first two 128-byte fields of the 640 are shown.
    return UnitInfoLine(info, 0) + UnitInfoLine(info, kUnitInfoLineField);
}

}  // namespace ortavel
