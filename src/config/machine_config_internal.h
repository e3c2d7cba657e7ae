// What the load, the save and the derived strings of MachineConfig share: the sections of
// "ov7.ini", its numbered keys, the "[colore]" numbers in the file's order and the maker's
// defaults.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "config/machine_config.h"

namespace ortavel {
class ProfileIni;
}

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

// "@1".."@4": the start of a line's magnet string.
std::string MagnetStringStart(int line);

// Receives each key the save writes, with the exact text written.
using SavedKeyVisitor =
    std::function<void(std::string_view section, std::string_view key, std::string_view text)>;

// Every key the save writes, in the file's order, with its text for the record as it is.
void ForEachSavedKey(const MachineConfig& config, const SavedKeyVisitor& write);

// Gives each unread setting of the record the text the save writes for its field as it is,
// which is the key's default right after the load.
void NoteDefaultTexts(MachineConfig& config);

// True when the save must leave the key's line as the file holds it: the key was unread at the
// load, the file still holds its text and the save would write the default the field kept.
bool KeepsUnreadText(const MachineConfig& config, const ProfileIni& ini, std::string_view section,
                     std::string_view key, std::string_view text);

// Calls visit for one field of each numbered item, keyed stem + number + suffix and saved
// 3 wide; numbers lists the items to take, all of them in order when empty.
template <typename Items, typename Member, typename Visit>
void VisitNumbered(Visit& visit, std::string_view stem, std::string_view suffix,
                   std::string_view loadDefault, Items& items, Member member,
                   std::initializer_list<int> numbers = {})
{
    const auto visitItem = [&](int number) {
        visit(NumberedKey(stem, number) + std::string(suffix), loadDefault, 3,
              items[static_cast<std::size_t>(number - 1)].*member);
    };
    if (numbers.size() == 0) {
        for (int number = 1; number <= static_cast<int>(items.size()); ++number) {
            visitItem(number);
        }
    }
    for (const int number : numbers) {
        visitItem(number);
    }
}

// Calls visit(key, load default, saved width, field) for every "[colore]" number after "ip"
// and "mac", in the file's order. The field is a std::uint16_t or a std::uint8_t (const when
// the settings are), whose type is the range the file's value must fit.
template <typename Settings, typename Visit>
void ForEachColourKey(Settings& colour, Visit&& visit)
{
    using Video = ColourSettings::Video;
    using Window = ColourSettings::Window;
    using Channel = ColourSettings::Channel;
    visit("enc_rit_zero", "0", 3, colour.EncoderZeroDelay);
    visit("n_passi_enc", "1000", 4, colour.EncoderSteps);
    visit("n_tazze_enc", "10", 4, colour.CupsPerEncoder);
    visit("delay_peso", "10", 4, colour.WeightDelay);
    VisitNumbered(visit, "v", "_resol_x", "380", colour.Videos, &Video::ResolutionX);
    VisitNumbered(visit, "v", "_resol_y", "285", colour.Videos, &Video::ResolutionY);
    VisitNumbered(visit, "v", "_Format", "1", colour.Videos, &Video::Format);
    // The file lists the centres by default value: windows 1 and 3 first, then 2 and 4.
    VisitNumbered(visit, "w", "_x_center", "100", colour.Windows, &Window::XCentre, {1, 3});
    VisitNumbered(visit, "w", "_x_center", "280", colour.Windows, &Window::XCentre, {2, 4});
    VisitNumbered(visit, "w", "_x_width", "160", colour.Windows, &Window::XWidth);
    VisitNumbered(visit, "w", "_y_height", "90", colour.Windows, &Window::YHeight);
    VisitNumbered(visit, "w", "_y_offset", "0", colour.Windows, &Window::YOffset);
    visit("rot_type", "0", 3, colour.RotationType);
    visit("mov_dir", "0", 3, colour.MovementDirection);
    visit("modo_operativo", "1", 3, colour.OperatingMode);
    VisitNumbered(visit, "liv_min_ch", "", "10", colour.Channels, &Channel::MinimumLevel);
    VisitNumbered(visit, "liv_max_sat", "", "10", colour.Channels, &Channel::MaximumSaturation);
    VisitNumbered(visit, "krot_ch", "", "10", colour.Channels, &Channel::RotationFactor);
}

}  // namespace ortavel::machine_config_file
