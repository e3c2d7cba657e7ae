// MachineConfig: every installation setting of the workstation, kept in "ov7.ini", and the
// texts derived from it that the control unit receives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

class ProfileIni;

// The report font ("[print]"). Underline and strike-out are saved but never restored.
struct ReportFont {
    std::string Name = "Arial";
    int Size = 8;
    bool Bold = true;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const ReportFont&) const = default;
};

// Where the customer's logo goes on the production views ("[customer]"); unset keeps the
// views' own placement.
struct CustomerImagePlacement {
    bool Placed = false;
    int X = 0;
    int Y = 0;
    int Width = 0;   // "image lx"
    int Height = 0;  // "image ly"

    bool operator==(const CustomerImagePlacement&) const = default;
};

// The colour unit's settings group, in the order of "[colore]" and of the records sent to
// the unit.
struct ColourSettings {
    struct Video {
        std::uint16_t ResolutionX = 380;
        std::uint16_t ResolutionY = 285;
        std::uint16_t Format = 1;

        bool operator==(const Video&) const = default;
    };
    struct Window {
        std::uint16_t XCentre = 100;
        std::uint16_t XWidth = 160;
        std::uint16_t YHeight = 90;
        std::uint16_t YOffset = 0;

        bool operator==(const Window&) const = default;
    };
    struct Channel {
        std::uint8_t MinimumLevel = 10;       // "liv_min_ch"
        std::uint8_t MaximumSaturation = 10;  // "liv_max_sat"
        std::uint16_t RotationFactor = 10;    // "krot_ch"

        bool operator==(const Channel&) const = default;
    };

    std::uint16_t EncoderZeroDelay = 0;  // "enc_rit_zero"
    std::uint16_t EncoderSteps = 1000;   // "n_passi_enc"
    std::uint16_t CupsPerEncoder = 10;   // "n_tazze_enc"
    std::uint16_t WeightDelay = 10;      // "delay_peso"
    std::array<Video, 2> Videos{};
    std::array<Window, 4> Windows{
        {{100, 160, 90, 0}, {280, 160, 90, 0}, {100, 160, 90, 0}, {280, 160, 90, 0}}};
    std::uint8_t RotationType = 0;       // "rot_type"
    std::uint8_t MovementDirection = 0;  // "mov_dir"
    std::uint8_t OperatingMode = 1;      // "modo_operativo"
    std::array<Channel, 4> Channels{};

    bool operator==(const ColourSettings&) const = default;
};

// A key of "ov7.ini" whose text did not convert at the last load; its field kept the key's
// default.
struct UnreadSetting {
    std::string Section;
    std::string Key;
    std::string Text;    // as the file holds it
    std::string Reason;  // the conversion's message
    // What the save writes for the default the field kept; empty for a key it never writes.
    std::string DefaultText;

    bool operator==(const UnreadSetting&) const = default;
};

constexpr int kLineCount = 4;
constexpr int kExitCount = 24;
constexpr int kDistanceCount = 30;

// Magnet activation: variable, or full ("100%").
constexpr int kMagnetActivationVariable = 1;
constexpr int kMagnetActivationFull = 2;

struct MachineConfig {
    // Installation and weighing.
    int SerialPort = 1;  // 0: none, n: COM n
    int AuxSerialPort = 0;
    int LineCount = 2;
    int ExitCount = 8;
    int CupCount = 10;
    int MagnetOpening = 1;
    int MagnetDuration = 50;
    int MagnetActivation = kMagnetActivationVariable;  // never kept in the file
    bool ThreeStep = false;
    bool EncoderRightHand = false;
    int TareDelay = 0;
    int EncoderZero = 0;
    std::array<int, kLineCount> LineK{};
    std::array<int, kLineCount> WeighStart{};
    std::array<int, kLineCount> WeighEnd{};
    std::array<int, kDistanceCount> Distance{};
    int MinimumWeight = 25;
    bool ChainSensor = false;
    bool TarePerCup = false;
    bool TareIncremental = false;
    int TareStep = 1;
    int WeightMultiplier = 0;
    int BarcodeDelay = 10;
    int BinDelay = 1000;

    // Operating options.
    int ArchivingEnabled = 0;
    int PrintNoteOnLotEnd = 0;
    int TransmitToRemote = 0;
    int PrintGrams = 0;
    int TotalsInGrams = 0;
    bool HourlyProductionShown = true;
    bool SpeedControlsShown = false;
    ReportFont PrintFont;

    // Colour system.
    bool ColourConnected = false;
    bool ColourEnabled = false;  // fixed for the whole run: a change needs a restart
    // The operator's colour switch ("Abilitazione Colore"), saved as "Colore Enable". It
    // starts as ColourEnabled and may differ from it until the next start.
    bool ColourEnableSwitch = false;
    std::string ColourUnitAddress;
    std::string ColourUnitMacText;
    std::array<std::uint8_t, 6> ColourUnitMac{};
    ColourSettings Colour;

    // Texts and identities, read only.
    CustomerImagePlacement CustomerImage;
    std::array<std::string, 3> AboutLines;  // "copyrigth2".."copyrigth4"
    std::string Copyright;
    std::string InstallationPassword;
    std::string ServerName = "Server";
    std::string ServerPort = "7";
    std::string ClientName = "Client";
    std::string ClientDescription = "calibratrice";

    // Magnet regulation table: one byte per exit 1..24 and line 1..4, as [exit - 1][line - 1].
    std::array<std::array<std::uint8_t, kLineCount>, kExitCount> MagnetTable{};

    // Derived, rebuilt by BuildControlUnitConfig and BuildMagnetStrings.
    std::string ControlUnitConfigString;
    std::array<std::string, kLineCount> MagnetString;

    // The keys the last load could not convert. While the file still holds such a key's text
    // and its field still holds the default, a save leaves the key's line alone: the default
    // is no value of the operator's and must not take the place of the one in the file.
    std::vector<UnreadSetting> UnreadSettings;

    MachineConfig();

    bool operator==(const MachineConfig&) const = default;
};

// Reads "ov7.ini" into the record, key by key. A strict key that is not an integer, or a number
// beyond its field, leaves the field with the key's default and is noted in UnreadSettings;
// every other key is loaded. The magnet strings come out of the load without the opening
// offset; BuildMagnetStrings gives their full form.
void LoadMachineConfig(MachineConfig& config, const ProfileIni& ini);

// The operator's message naming each unread key: its section, key, text and the reason.
std::string UnreadSettingsMessage(const std::vector<UnreadSetting>& unread);

// Writes every saved key in the file's order and formats, in one atomic rewrite of the file;
// the keys kept by UnreadSettings are left as the file holds them. Throws FileError with the
// file untouched.
void SaveMachineConfig(const MachineConfig& config, ProfileIni& ini);

void BuildMagnetStrings(MachineConfig& config);
void BuildControlUnitConfig(MachineConfig& config);

// Hexadecimal text to integer; a character that is no hexadecimal digit counts as 0.
int ParseHexText(std::string_view text);

// "font_set": "fsBold", then ",fsItalic", ",fsUnderline", ",fsStrikeout" as set, then ".".
std::string FontStyleList(const ReportFont& font);
// Sets bold and italic from a "font_set" text; underline and strike-out stay as they are.
void ApplyFontStyleList(ReportFont& font, std::string_view styleList);

// The installation view's tare choice: 0 "TARA/LINEA", 1 "TARA/TAZZA", 1 + step for
// "TARA INC.(1gr)".."TARA INC.(6gr)".
int TareListIndex(const MachineConfig& config);

}  // namespace ortavel
