/*
 * Decodes the fixed-layout request bodies the simulated colour unit receives into settings
 * records, and encodes its status replies, stored records, info text and video headers as byte
 * strings. Readers pick each field at a fixed offset with WordAt and ByteAt, with words two bytes
 * apart. Writers append fields in order with PutByte, PutWord and PutLong, and put zero bytes
 * where the layout reserves space. The functions share no state, so each can be called on its own
 * in any order.
 */
#include "colour_unit/unit_wire.h"

#include <algorithm>

#include "colour_unit/little_endian.h"

namespace ortavel::sim {
namespace {

// Each info line fills a field of this many bytes; PutInfoLine keeps at most 127 characters so the
// line feed always fits.
constexpr std::size_t kInfoFieldSize = 128;

// One video record is three consecutive words, six bytes, starting at offset.
ColourSettings::Video VideoAt(std::string_view body, std::size_t offset)
{
    return ColourSettings::Video{WordAt(body, offset), WordAt(body, offset + 2),
                                 WordAt(body, offset + 4)};
}

void PutChannel(std::string& out, const VideoChannelStatus& channel)
{
    PutByte(out, channel.Active);
    // A zero filler byte sits between the Active flag and the resolution words.
    PutByte(out, 0);
    PutWord(out, channel.ResolutionX);
    PutWord(out, channel.ResolutionY);
    PutByte(out, channel.Format);
    PutByte(out, channel.FrameRate);
}

void PutInfoLine(std::string& out, std::string_view line)
{
    // A 200-character line keeps its first 127 characters and gains '\n' to make 128. A
    // 10-character line becomes 11 bytes, then is zero-padded to 128.
    std::string field(line.substr(0, kInfoFieldSize - 1));
    field += '\n';
    field.resize(kInfoFieldSize, '\0');
    out += field;
}

}  // namespace

EncoderSettings ReadEncoderSettings(std::string_view body)
{
    return EncoderSettings{WordAt(body, 0), WordAt(body, 2), WordAt(body, 4), WordAt(body, 6)};
}

VideoSettings ReadVideoSettings(std::string_view body)
{
    // Two video records, at offsets 0 and 6.
    return VideoSettings{{VideoAt(body, 0), VideoAt(body, 6)}};
}

ColourWindows ReadColourWindows(std::string_view body)
{
    ColourWindows windows;
    // Each window is four words, eight bytes, at offset 8 * line; the two bytes read at 32 and 33
    // follow four such windows.
    for (std::size_t line = 0; line < windows.Windows.size(); ++line) {
        const std::size_t at = 8 * line;
        windows.Windows[line] = ColourSettings::Window{WordAt(body, at), WordAt(body, at + 2),
                                                       WordAt(body, at + 4), WordAt(body, at + 6)};
    }
    windows.RotationType = ByteAt(body, 32);
    windows.MovementDirection = ByteAt(body, 33);
    return windows;
}

ColourLevels ReadColourLevels(std::string_view body)
{
    ColourLevels levels;
    levels.OperatingMode = ByteAt(body, 0);
    for (std::size_t line = 0; line < levels.Lines.size(); ++line) {
        const std::size_t at = 2 + 4 * line;
        levels.Lines[line] =
            ColourSettings::Channel{ByteAt(body, at), ByteAt(body, at + 1), WordAt(body, at + 2)};
    }
    return levels;
}

ColourProgram ReadColourProgram(std::string_view body)
{
    ColourProgram program;
    std::size_t at = 0;
    // The class limits are read as consecutive words from offset 0 in array order; Edited at byte
    // 48 follows 24 words, and byte 49 is skipped before FacetLimit.
    for (auto& limits : program.Classes) {
        for (std::uint16_t& limit : limits) {
            limit = WordAt(body, at);
            at += 2;
        }
    }
    program.Edited = ByteAt(body, 48);
    program.FacetLimit = WordAt(body, 50);
    program.MinimumLimit = WordAt(body, 52);
    program.BandShift = WordAt(body, 54);
    program.Slot = WordAt(body, 56);
    return program;
}

std::string EncoderStatusBytes(const EncoderStatus& status)
{
    std::string out;
    PutByte(out, status.Configured);
    PutByte(out, status.Synchronisation);
    PutWord(out, status.AbsoluteStep);
    PutWord(out, status.CupStep);
    PutWord(out, status.StepsPerCup);
    PutWord(out, status.CupNumber);
    return out;
}

std::string VideoStatusBytes(const VideoStatus& status)
{
    std::string out;
    PutByte(out, status.Configured);
    PutByte(out, 0);
    PutChannel(out, status.Channels[0]);
    PutChannel(out, status.Channels[1]);
    return out;
}

std::string ColourStatusBytes(const ColourStatus& status)
{
    std::string out;
    PutByte(out, status.Configured);
    PutByte(out, 0);
    PutWord(out, status.Program);
    return out;
}

// Layout: a zero word, then five column blocks, each with one word per line in record order (all
// PixelCount first, then all ColourIndex and so on), then one Class byte per line.
std::string StoredRecordBytes(const StoredDataRecord& record)
{
    std::string out;
    PutWord(out, 0);
    // Takes a pointer to member, so one loop writes any of the word columns.
    const auto putEach = [&](std::uint16_t StoredLineData::*field) {
        for (const StoredLineData& line : record.Lines) {
            PutWord(out, line.*field);
        }
    };
    putEach(&StoredLineData::PixelCount);
    putEach(&StoredLineData::ColourIndex);
    putEach(&StoredLineData::SurfaceCoverage);
    putEach(&StoredLineData::SurfaceIndex);
    putEach(&StoredLineData::Diameter);
    for (const StoredLineData& line : record.Lines) {
        PutByte(out, line.Class);
    }
    return out;
}

std::string UnitInfoBytes(std::string_view firstLine, std::string_view secondLine)
{
    std::string out;
    PutInfoLine(out, firstLine);
    PutInfoLine(out, secondLine);
    // The two fields fill the first 256 bytes; resize zero-pads the rest up to kUnitInfoSize.
    out.resize(kUnitInfoSize, '\0');
    return out;
}

std::string DirectVideoHeaderBytes(std::uint32_t payloadLength)
{
    // Four zero bytes come before the payload length.
    std::string out(4, '\0');
    PutLong(out, payloadLength);
    return out;
}

std::string SyncVideoHeaderBytes(const SyncVideoHeader& header)
{
    std::string out;
    // The leading zero byte, and the zero word after Height, are filler in the header layout.
    PutByte(out, 0);
    PutByte(out, header.ElementSize);
    PutWord(out, header.Width);
    PutWord(out, header.Height);
    PutWord(out, 0);
    PutLong(out, static_cast<std::uint32_t>(header.FirstCount));
    PutLong(out, static_cast<std::uint32_t>(header.SecondCount));
    return out;
}

}  // namespace ortavel::sim
