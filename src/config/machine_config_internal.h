// What the load, the save and the derived strings of MachineConfig share: the sections of
// "ov7.ini", its numbered keys, the "[colore]" numbers in the file's order, the maker's
// defaults and the character coding of the magnet times.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "config/machine_config.h"

namespace ortavel::machine_config_file {

inline constexpr std::string_view kCustom = "custom";
inline constexpr std::string_view kCustomer = "customer";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kEncoder = "encoder";
inline constexpr std::string_view kOv7 = "ov7";
inline constexpr std::string_view kMagnets = "magneti";
inline constexpr std::string_view kColour = "colore";
inline constexpr std::string_view kPrint = "print";
inline constexpr std::string_view kTraceability = "tracciabilita";

inline constexpr std::string_view kDefaultMac = "ff:ff:ff:ff:ff";
inline constexpr std::string_view kDefaultColourUnitAddress = "192.168.0.90";
inline constexpr std::string_view kDefaultInstallationPassword = "5";
// The about view's copyright line (Windows-1252).
std::string DefaultCopyright();

// "kappa" + 3 -> "kappa3".
std::string NumberedKey(std::string_view stem, int number);
// The magnet table key of an exit and a line, as "patt12 L3".
std::string MagnetKey(int exit, int line);

// The ColourUnitMac bytes of a "mac" text: two hexadecimal characters every three.
std::array<std::uint8_t, 6> ParseMacText(std::string_view macText);

// Magnet times wrap at 100: a value of 100 or more loses 100 once.
long long WrapMagnetTime(long long value);
// A magnet time travels as the character of code 32 + time. The control unit takes the byte,
// so a time past the byte's range keeps the low byte of its code.
char MagnetTimeCharacter(long long time);
// "@1".."@4": the start of a line's magnet string.
std::string MagnetStringStart(int line);

// Calls visit(key, load default, saved width, field) for every "[colore]" number after "ip"
// and "mac", in the file's order. The field is a std::uint16_t or a std::uint8_t (const when
// the settings are), whose type is the range the file's value must fit.
template <typename Settings, typename Visit>
void ForEachColourKey(Settings& colour, Visit&& visit)
{
    visit("enc_rit_zero", "0", 3, colour.EncoderZeroDelay);
    visit("n_passi_enc", "1000", 4, colour.EncoderSteps);
    visit("n_tazze_enc", "10", 4, colour.CupsPerEncoder);
    visit("delay_peso", "10", 4, colour.WeightDelay);
    for (int video = 1; video <= 2; ++video) {
        visit(NumberedKey("v", video) + "_resol_x", "380", 3, colour.Videos[video - 1].ResolutionX);
    }
    for (int video = 1; video <= 2; ++video) {
        visit(NumberedKey("v", video) + "_resol_y", "285", 3, colour.Videos[video - 1].ResolutionY);
    }
    for (int video = 1; video <= 2; ++video) {
        visit(NumberedKey("v", video) + "_Format", "1", 3, colour.Videos[video - 1].Format);
    }
    // The file lists the centres by default value: windows 1 and 3 first, then 2 and 4.
    for (const int window : {1, 3}) {
        visit(NumberedKey("w", window) + "_x_center", "100", 3, colour.Windows[window - 1].XCentre);
    }
    for (const int window : {2, 4}) {
        visit(NumberedKey("w", window) + "_x_center", "280", 3, colour.Windows[window - 1].XCentre);
    }
    for (int window = 1; window <= 4; ++window) {
        visit(NumberedKey("w", window) + "_x_width", "160", 3, colour.Windows[window - 1].XWidth);
    }
    for (int window = 1; window <= 4; ++window) {
        visit(NumberedKey("w", window) + "_y_height", "90", 3, colour.Windows[window - 1].YHeight);
    }
    for (int window = 1; window <= 4; ++window) {
        visit(NumberedKey("w", window) + "_y_offset", "0", 3, colour.Windows[window - 1].YOffset);
    }
    visit("rot_type", "0", 3, colour.RotationType);
    visit("mov_dir", "0", 3, colour.MovementDirection);
    visit("modo_operativo", "1", 3, colour.OperatingMode);
    for (int channel = 1; channel <= 4; ++channel) {
        visit(NumberedKey("liv_min_ch", channel), "10", 3,
              colour.Channels[channel - 1].MinimumLevel);
    }
    for (int channel = 1; channel <= 4; ++channel) {
        visit(NumberedKey("liv_max_sat", channel), "10", 3,
              colour.Channels[channel - 1].MaximumSaturation);
    }
    for (int channel = 1; channel <= 4; ++channel) {
        visit(NumberedKey("krot_ch", channel), "10", 3,
              colour.Channels[channel - 1].RotationFactor);
    }
}

}  // namespace ortavel::machine_config_file
