// The records the workstation and the colour unit exchange, and their bytes on the wire: every
// multi-byte number little-endian, each record of a fixed length known from its code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/grading_program.h"
#include "config/machine_config.h"

namespace ortavel {

// The code byte that starts every request and every reply.
enum class ColourCode : std::uint8_t {
    EncoderStatus = 0,
    VideoStatus = 1,
    ColourStatus = 2,
    EncoderSettings = 10,
    VideoSettings = 11,
    ColourWindows = 12,
    ColourLevels = 13,
    DirectVideo = 20,
    SyncVideo = 21,
    SyncVideoSameFruit = 22,
    StoredData = 30,
    ColourProgram = 40,
    UnitInfo = 250,
    Reset = 254,
};

// Body lengths, the code byte not counted.
inline constexpr std::size_t kEncoderSettingsSize = 8;
inline constexpr std::size_t kVideoSettingsSize = 12;
inline constexpr std::size_t kColourWindowsSize = 34;
inline constexpr std::size_t kColourLevelsSize = 20;
inline constexpr std::size_t kColourProgramSize = 58;
inline constexpr std::size_t kEncoderStatusSize = 10;
inline constexpr std::size_t kVideoStatusSize = 18;
inline constexpr std::size_t kColourStatusSize = 4;
inline constexpr std::size_t kUnitInfoSize = 640;
inline constexpr std::size_t kDirectVideoHeaderSize = 8;
inline constexpr std::size_t kSyncVideoHeaderSize = 16;
inline constexpr std::size_t kStoredDataRecordSize = 46;

inline constexpr int kColourLines = 4;

// ---- Requests ----------------------------------------------------------------------------

struct EncoderSettings {
    std::uint16_t ZeroDelay = 0;       // "enc_rit_zero"
    std::uint16_t Steps = 0;           // "n_passi_enc"
    std::uint16_t CupsPerEncoder = 0;  // "n_tazze_enc"
    std::uint16_t WeightDelay = 0;     // "delay_peso"

    bool operator==(const EncoderSettings&) const = default;
};

struct VideoSettings {
    std::array<ColourSettings::Video, 2> Channels{};  // "v1_…", "v2_…"

    bool operator==(const VideoSettings&) const = default;
};

struct ColourWindows {
    std::array<ColourSettings::Window, kColourLines> Windows{};  // "w1_…".."w4_…"
    std::uint8_t RotationType = 0;                               // "rot_type"
    std::uint8_t MovementDirection = 0;                          // "mov_dir"

    bool operator==(const ColourWindows&) const = default;
};

struct ColourLevels {
    std::uint8_t OperatingMode = 0;  // "modo_operativo"
    std::array<ColourSettings::Channel, kColourLines>
        Lines{};  // "liv_min_ch", "liv_max_sat", "krot_ch"

    bool operator==(const ColourLevels&) const = default;
};

// The colour classes of a grading program: the base class, then classes 1..3, each with, in
// this order, base colour min and max, surface coverage min and max, surface colour min and max.
struct ColourProgram {
    std::array<std::array<std::uint16_t, kColourLimitsPerClass>, kClassVariants> Classes{};
    std::uint8_t Edited = 0;  // 1 once a program was confirmed in the editor since start-up
    std::uint16_t FacetLimit = 0;
    std::uint16_t MinimumLimit = 0;
    std::uint16_t BandShift = 0;
    std::uint16_t Slot = 0;

    bool operator==(const ColourProgram&) const = default;
};

// The request records of the current settings.
EncoderSettings EncoderSettingsOf(const ColourSettings& settings);
VideoSettings VideoSettingsOf(const ColourSettings& settings);
ColourWindows ColourWindowsOf(const ColourSettings& settings);
ColourLevels ColourLevelsOf(const ColourSettings& settings);

// The bodies, without the code byte.
std::string EncodeEncoderSettings(const EncoderSettings& record);
std::string EncodeVideoSettings(const VideoSettings& record);
std::string EncodeColourWindows(const ColourWindows& record);
std::string EncodeColourLevels(const ColourLevels& record);
std::string EncodeColourProgram(const ColourProgram& record);

// ---- Replies -----------------------------------------------------------------------------

struct EncoderStatus {
    std::uint8_t Configured = 0;
    std::uint8_t Synchronisation = 0;  // 0 "At", 1 "Sy", 2 "OK"
    std::uint16_t AbsoluteStep = 0;
    std::uint16_t CupStep = 0;
    std::uint16_t StepsPerCup = 0;
    std::uint16_t CupNumber = 0;

    bool operator==(const EncoderStatus&) const = default;
};

struct VideoChannelStatus {
    std::uint8_t Active = 0;
    std::uint16_t ResolutionX = 0;
    std::uint16_t ResolutionY = 0;
    std::uint8_t Format = 0;  // 0 none, 1 "RGB24", 2 "YC16bit"
    std::uint8_t FrameRate = 0;

    bool operator==(const VideoChannelStatus&) const = default;
};

struct VideoStatus {
    std::uint8_t Configured = 0;
    std::array<VideoChannelStatus, 2> Channels{};

    bool operator==(const VideoStatus&) const = default;
};

struct ColourStatus {
    std::uint8_t Configured = 0;
    std::uint16_t Program = 0;  // 0: none loaded

    bool operator==(const ColourStatus&) const = default;
};

// The unit's identification: two text lines, each in a 128-byte field.
struct UnitInfo {
    std::array<std::uint8_t, kUnitInfoSize> Bytes{};

    bool operator==(const UnitInfo&) const = default;
};

struct DirectVideoHeader {
    std::uint32_t PayloadLength = 0;

    bool operator==(const DirectVideoHeader&) const = default;
};

struct SyncVideoHeader {
    std::uint8_t ElementSize = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::int32_t FirstCount = 0;
    std::int32_t SecondCount = 0;

    bool operator==(const SyncVideoHeader&) const = default;
};

struct StoredLineData {
    std::uint16_t PixelCount = 0;
    std::uint16_t ColourIndex = 0;
    std::uint16_t SurfaceCoverage = 0;
    std::uint16_t SurfaceIndex = 0;
    std::uint16_t Diameter = 0;
    std::uint8_t Class = 0;

    bool operator==(const StoredLineData&) const = default;
};

struct StoredDataRecord {
    std::array<StoredLineData, kColourLines> Lines{};

    bool operator==(const StoredDataRecord&) const = default;
};

// Each decoder takes exactly its record's bytes (the code byte not included); a shorter text
// reads as zeros where it ends, a longer one's excess is not read.
EncoderStatus DecodeEncoderStatus(std::string_view body);
VideoStatus DecodeVideoStatus(std::string_view body);
ColourStatus DecodeColourStatus(std::string_view body);
UnitInfo DecodeUnitInfo(std::string_view body);
DirectVideoHeader DecodeDirectVideoHeader(std::string_view body);
SyncVideoHeader DecodeSyncVideoHeader(std::string_view body);
StoredDataRecord DecodeStoredDataRecord(std::string_view body);

// The payload a synchronised-video header announces: (first + second count) × element size;
// 0 when that is negative.
std::uint64_t SyncPayloadLength(const SyncVideoHeader& header);

// The two lines of the unit's identification as the about view shows them: each up to and
// including its first line feed, or the whole 128 bytes when there is none; Windows-1252.
std::string UnitInfoText(const UnitInfo& info);

}  // namespace ortavel
