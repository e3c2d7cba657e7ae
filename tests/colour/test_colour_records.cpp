/*
 * Checks the colour unit's record layouts byte by byte: settings and program bodies are written
 * little-endian in their field order, and replies are read from fixed offsets, with a short body
 * reading its missing fields as zeros.
 */
#include <gtest/gtest.h>

#include <string>

#include "colour/colour_records.h"

namespace ortavel {
namespace {

// Each value from 0 to 255 becomes one byte, so an expected body reads as a list of numbers.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

TEST(ColourRecords, SettingsBodiesAreLittleEndianInTheirFieldOrder)
{
    ColourSettings settings;
    settings.EncoderZeroDelay = 0x0102;
    settings.EncoderSteps = 1000;
    settings.CupsPerEncoder = 10;
    settings.WeightDelay = 0xABCD;
    // 1000 is 0x03E8, written low byte first as E8 03.
    EXPECT_EQ(EncodeEncoderSettings(EncoderSettingsOf(settings)),
              Bytes({0x02, 0x01, 0xE8, 0x03, 10, 0, 0xCD, 0xAB}));

    // Both channels keep their defaults: 0x017C = 380 by 0x011D = 285, format 1.
    EXPECT_EQ(EncodeVideoSettings(VideoSettingsOf(settings)),
              Bytes({0x7C, 1, 0x1D, 1, 1, 0, 0x7C, 1, 0x1D, 1, 1, 0}));

    settings.Windows[3] = {0x1234, 2, 3, 4};
    settings.RotationType = 1;
    settings.MovementDirection = 1;
    const std::string windows = EncodeColourWindows(ColourWindowsOf(settings));
    ASSERT_EQ(windows.size(), kColourWindowsSize);
    // Four 16-bit fields per window put window 3 at byte 24; the one-byte rotation type and
    // movement direction end the body.
    EXPECT_EQ(windows.substr(24), Bytes({0x34, 0x12, 2, 0, 3, 0, 4, 0, 1, 1}));

    settings.OperatingMode = 2;
    settings.Channels[1] = {7, 8, 0x0201};
    const std::string levels = EncodeColourLevels(ColourLevelsOf(settings));
    ASSERT_EQ(levels.size(), kColourLevelsSize);
    // After the 16-bit mode, each channel takes four bytes (minimum, saturation, then the 16-bit
    // rotation factor), so channel 1 starts at byte 6.
    EXPECT_EQ(levels.substr(0, 10), Bytes({2, 0, 10, 10, 10, 0, 7, 8, 1, 2}));
    EXPECT_EQ(levels.substr(18), Bytes({0, 0}));
}

TEST(ColourRecords, ProgramCarriesItsClassesEditedMarkLimitsAndSlot)
{
    ColourProgram program;
    program.Classes[0][0] = 1;
    program.Classes[3][5] = 0x0160;
    program.Edited = 1;
    program.FacetLimit = 50;
    program.MinimumLimit = 0x0102;
    program.BandShift = 3;
    program.Slot = 1;
    const std::string body = EncodeColourProgram(program);
    ASSERT_EQ(body.size(), kColourProgramSize);
    EXPECT_EQ(body.substr(0, 2), Bytes({1, 0}));
    // Six two-byte classes per row: row 3, entry 5 sits at (3 * 6 + 5) * 2 = 46.
    EXPECT_EQ(body.substr(46, 2), Bytes({0x60, 0x01}));
    EXPECT_EQ(body.substr(48), Bytes({1, 0, 50, 0, 2, 1, 3, 0, 1, 0}));
}

TEST(ColourRecords, RepliesDecodeFromTheirOffsetsAndShortBodiesReadAsZeros)
{
    EXPECT_EQ(DecodeEncoderStatus(Bytes({1, 2, 3, 0, 4, 0, 5, 0, 6, 1})),
              (EncoderStatus{1, 2, 3, 4, 5, 0x0106}));
    // The 9s lie in bytes the decoder skips; the two channels are read from bytes 2 and 10, eight
    // bytes each.
    const VideoStatus video = DecodeVideoStatus(
        Bytes({1, 9, 1, 9, 0x7C, 1, 0x1D, 1, 1, 25, 0, 9, 0x80, 2, 0xE0, 1, 2, 30}));
    EXPECT_EQ(video.Configured, 1);
    EXPECT_EQ(video.Channels[0], (VideoChannelStatus{1, 380, 285, 1, 25}));
    EXPECT_EQ(video.Channels[1], (VideoChannelStatus{0, 640, 480, 2, 30}));
    EXPECT_EQ(DecodeColourStatus(Bytes({1, 0, 7, 0})), (ColourStatus{1, 7}));
    EXPECT_EQ(DecodeColourStatus(Bytes({1})), (ColourStatus{1, 0}));
    // Bytes 4 to 7 hold the length: 0x0004F524 = 324900.
    EXPECT_EQ(DecodeDirectVideoHeader(Bytes({9, 9, 9, 9, 0x24, 0xF5, 0x04, 0})).PayloadLength,
              324900u);
}

TEST(ColourRecords, SyncHeaderCountsAreSignedAndANegativePayloadIsNone)
{
    // The counts are signed, so the four 0xFF bytes read as -1.
    const SyncVideoHeader header = DecodeSyncVideoHeader(
        Bytes({0, 2, 0x20, 0, 0x10, 0, 0, 0, 10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(header, (SyncVideoHeader{2, 32, 16, 10, -1}));
    EXPECT_EQ(SyncPayloadLength(header), 18u);
    EXPECT_EQ(SyncPayloadLength({2, 1, 1, 1, -5}), 0u);
}

TEST(ColourRecords, StoredRecordHoldsFourLines)
{
    std::string body(kStoredDataRecordSize, '\0');
    body[2] = 120;  // line 1 pixels
    body[8] = 5;    // line 4 pixels
    body[10] = 33;  // line 1 colour index
    body[40] = 44;  // line 4 diameter
    body[45] = 3;   // line 4 class
    const StoredDataRecord record = DecodeStoredDataRecord(body);
    EXPECT_EQ(record.Lines[0].PixelCount, 120);
    EXPECT_EQ(record.Lines[0].ColourIndex, 33);
    EXPECT_EQ(record.Lines[3], (StoredLineData{5, 0, 0, 0, 44, 3}));
}

TEST(ColourRecords, UnitInfoLinesEndAtTheirLineFeedOrFillTheirField)
{
    std::string body(kUnitInfoSize, 'x');
    const std::string first = "Colore 4L v2.1\n";
    std::copy(first.begin(), first.end(), body.begin());
    // What follows the line feed in the first field is dropped; the second field holds none, so
    // all 128 of its bytes appear.
    EXPECT_EQ(UnitInfoText(DecodeUnitInfo(body)), first + std::string(128, 'x'));
}

}  // namespace
}  // namespace ortavel
