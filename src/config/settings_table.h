// The keys of "ov7.ini" that MachineConfig holds, each declared once: its section and key, the
// text a missing key reads as, how its text is read and written, the range the installation
// view takes, its width in the remote technician's text and the quirks the file has always had.
// ForEachSetting binds each declaration to its field, in the order the save writes the file;
// the load, the save and the views that check a value all go through it.
//
// Not in the table, because no one rule of it fits them: the logo placement of "[customer]"
// (its keys are read only when "image x" holds a text, and "Placed" is that text's presence),
// and what is derived from the keys rather than kept in the file (the colour unit's address
// bytes, the magnet strings, the control unit's configuration string, the magnet activation).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "config/machine_config.h"

namespace ortavel::settings {

inline constexpr std::string_view kCustom = "custom";
inline constexpr std::string_view kCustomer = "customer";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kEncoder = "encoder";
inline constexpr std::string_view kOv7 = "ov7";
inline constexpr std::string_view kMagnets = "magneti";
inline constexpr std::string_view kColour = "colore";
inline constexpr std::string_view kPrint = "print";
inline constexpr std::string_view kTraceability = "tracciabilita";

// How the load turns a key's text into its field.
enum class Reading {
    Strict,         // an integer and nothing else (a narrow field's number must also fit it)
    LeadingDigits,  // the value of the digits that lead the text, 0 without any
    NumberOrZero,   // a text that is no number reads 0; a number must fit the field
    Text,           // as the file holds it
    Words,          // a switch, on or off by the key's words
    StyleList,      // the report font's styles, "fsBold,fsItalic."
};

// How a switch's text reads as on.
enum class Match {
    OnWord,     // the "on" word exactly
    NotOff,     // anything but the "off" word
    OnInitial,  // the first letter of the "on" word, in either case
};

// The words a switch is written with, and how its text reads.
struct Words {
    std::string_view On{};
    std::string_view Off{};
    Match Reads = Match::OnWord;
};

// The load reads the file in these steps, as the program always has: the keys it cannot read
// are listed to the operator in this order.
enum class LoadStep {
    ColourSwitch,
    AboutTexts,
    Encoder,
    Installation,
    Options,
    LinesAndDistances,
    Identity,
    Tare,
    MagnetTable,
    Colour,
    PrintFont,
};

struct Range {
    int Minimum = 0;
    int Maximum = 0;

    constexpr bool Holds(int value) const { return value >= Minimum && value <= Maximum; }
    // The characters the largest value takes.
    constexpr std::size_t Digits() const
    {
        std::size_t digits = 1;
        for (int rest = Maximum / 10; rest > 0; rest /= 10) {
            ++digits;
        }
        return digits;
    }
};

struct Setting {
    std::string_view Section{};
    // A family's stem: each member's key is the stem, its number, then the suffix.
    std::string_view Key{};
    std::string_view Suffix{};
    std::string_view Default{};  // what the load takes when the file has no such key
    LoadStep Step = LoadStep::Installation;
    Reading Reads = Reading::Strict;
    Words Switch{};
    bool Written = true;    // false: the program only reads the key
    std::size_t Width = 0;  // written right-aligned in this many characters; 0: plain
    // A number above it is written as "255", a negative one not at all ("delay tara" and
    // "durata magneti", the encoder's bytes).
    std::optional<int> WrittenUpTo{};
    std::optional<int> LoadedUpTo{};  // a larger number loads as this
    // The values the installation view takes; none when it takes any number.
    std::optional<Range> Accepted{};
    bool OutsideLoadsDefault = false;  // a number outside Accepted loads as the default
    std::size_t RemoteWidth = 0;       // its field in the remote technician's text; 0: none
};

// What a key above WrittenUpTo is written as.
inline constexpr std::string_view kWrittenCeiling = "255";

// The key of a family's member.
std::string MemberKey(const Setting& family, int number);

// Switches.
inline constexpr Setting kEncoderRightHand{.Section = kEncoder,
                                           .Key = "rotation direction",
                                           .Default = "left",
                                           .Step = LoadStep::Encoder,
                                           .Reads = Reading::Words,
                                           .Switch = {"rigth", "left"},  // the file's spelling
                                           .RemoteWidth = 1};
inline constexpr Setting kThreeStep{.Section = kEncoder,
                                    .Key = "3 step",
                                    .Default = "no",
                                    .Step = LoadStep::Encoder,
                                    .Reads = Reading::Words,
                                    .Switch = {"yes", "no", Match::NotOff},
                                    .RemoteWidth = 1};  // with the magnet activation
inline constexpr Setting kColourConnected{.Section = kCustom,
                                          .Key = "ConnColore",
                                          .Default = "no",
                                          .Step = LoadStep::ColourSwitch,
                                          .Reads = Reading::Words,
                                          .Switch = {"si", "no"},
                                          .Written = false};
inline constexpr Setting kColourEnableSwitch{.Section = kCustom,
                                             .Key = "Colore Enable",
                                             .Default = "no",
                                             .Step = LoadStep::ColourSwitch,
                                             .Reads = Reading::Words,
                                             .Switch = {"si", "no"}};
inline constexpr Setting kTarePerCup{.Section = kCustom,
                                     .Key = "taratazza",
                                     .Default = "0",
                                     .Step = LoadStep::Tare,
                                     .Reads = Reading::Words,
                                     .Switch = {"S", "N", Match::OnInitial}};
inline constexpr Setting kTareIncremental{.Section = kCustom,
                                          .Key = "tarainc",
                                          .Default = "0",
                                          .Step = LoadStep::Tare,
                                          .Reads = Reading::Words,
                                          .Switch = {"S", "N", Match::OnInitial}};
inline constexpr Setting kSpeedControlsShown{.Section = kCustom,
                                             .Key = "velocita",
                                             .Default = "N",
                                             .Step = LoadStep::Installation,
                                             .Reads = Reading::Words,
                                             .Switch = {"Y", "N"},
                                             .Written = false};
inline constexpr Setting kChainSensor{.Section = kCustom,
                                      .Key = "sensore_catena",
                                      .Default = "no",
                                      .Step = LoadStep::Installation,
                                      .Reads = Reading::Words,
                                      .Switch = {"si", "no"}};
inline constexpr Setting kHourlyProductionShown{.Section = kCustom,
                                                .Key = "prod-oraria",
                                                .Default = "si",
                                                .Step = LoadStep::AboutTexts,
                                                .Reads = Reading::Words,
                                                .Switch = {"si", "no"},
                                                .Written = false};

// Installation numbers.
inline constexpr Setting kTareDelay{.Section = kEncoder,
                                    .Key = "delay tara",
                                    .Default = "0",
                                    .Step = LoadStep::Encoder,
                                    .Reads = Reading::LeadingDigits,
                                    .Width = 3,
                                    .WrittenUpTo = 255,
                                    .RemoteWidth = 3};
inline constexpr Setting kTareStep{.Section = kCustom,
                                   .Key = "lev_dtara",
                                   .Default = "1",
                                   .Step = LoadStep::Tare,
                                   .Accepted = Range{1, 6},  // "TARA INC.(1gr)".."(6gr)"
                                   .OutsideLoadsDefault = true};
inline constexpr Setting kMagnetDuration{.Section = kEncoder,
                                         .Key = "durata magneti",
                                         .Default = "50",
                                         .Step = LoadStep::Encoder,
                                         .Reads = Reading::LeadingDigits,
                                         .Width = 3,
                                         .WrittenUpTo = 100,
                                         .Accepted = Range{0, 99}};
inline constexpr Setting kMinimumWeight{.Section = kCustom,
                                        .Key = "peso_minimo",
                                        .Default = "25",
                                        .Step = LoadStep::Installation,
                                        .Width = 3};
// "non abilitata", then COM1..COM32.
inline constexpr Range kSerialPorts{0, 32};
inline constexpr Setting kSerialPort{.Section = kOv7,
                                     .Key = "com",
                                     .Default = "1",
                                     .Step = LoadStep::Installation,
                                     .Accepted = kSerialPorts,
                                     .RemoteWidth = 1};
inline constexpr Setting kAuxSerialPort{.Section = kCustom,
                                        .Key = "aux",
                                        .Default = "0",
                                        .Step = LoadStep::Installation,
                                        .Accepted = kSerialPorts,
                                        .RemoteWidth = 1};
inline constexpr Setting kLineCount{.Section = kOv7,
                                    .Key = "num_linee",
                                    .Default = "2",
                                    .Step = LoadStep::Installation,
                                    .RemoteWidth = 1};
inline constexpr Setting kExitCount{.Section = kOv7,
                                    .Key = "num_uscite",
                                    .Default = "8",
                                    .Step = LoadStep::Installation,
                                    .LoadedUpTo = ortavel::kExitCount,
                                    .RemoteWidth = 2};
inline constexpr Setting kCupCount{.Section = kOv7,
                                   .Key = "num_tazze",
                                   .Default = "10",
                                   .Step = LoadStep::Installation,
                                   .RemoteWidth = 3};
inline constexpr Setting kMagnetOpening{.Section = kOv7,
                                        .Key = "apertura_magneti",
                                        .Default = "1",
                                        .Step = LoadStep::Installation,
                                        .RemoteWidth = 2};
inline constexpr Setting kEncoderZero{.Section = kOv7,
                                      .Key = "Zero_encoder",
                                      .Default = "0",
                                      .Step = LoadStep::Options,
                                      .RemoteWidth = 2};
inline constexpr Setting kBarcodeDelay{.Section = kOv7,
                                       .Key = "barcodedelay",
                                       .Default = "10",
                                       .Step = LoadStep::Options,
                                       .Written = false};
inline constexpr Setting kBinDelay{
    .Section = kTraceability, .Key = "ritardocass", .Default = "1000", .Step = LoadStep::Identity};
inline constexpr Setting kWeightMultiplier{.Section = kCustom,
                                           .Key = "xmoltiply",
                                           .Default = "0",
                                           .Step = LoadStep::Identity,
                                           .Written = false,
                                           .RemoteWidth = 1};

// Per line 1..kLineCount and per exit distance 1..kDistanceCount.
inline constexpr Setting kLineK{
    .Section = kOv7, .Key = "kappa", .Default = "0", .Step = LoadStep::LinesAndDistances};
inline constexpr Setting kWeighStart{.Section = kOv7,
                                     .Key = "inizio_peso",
                                     .Default = "0",
                                     .Step = LoadStep::LinesAndDistances,
                                     .RemoteWidth = 2};
inline constexpr Setting kWeighEnd{.Section = kOv7,
                                   .Key = "fine_peso",
                                   .Default = "0",
                                   .Step = LoadStep::LinesAndDistances,
                                   .RemoteWidth = 2};
inline constexpr Setting kDistance{.Section = kOv7,
                                   .Key = "distanza",
                                   .Default = "0",
                                   .Step = LoadStep::LinesAndDistances,
                                   .Accepted = Range{0, 99},
                                   .RemoteWidth = 2};

// The magnet regulation table: "patt" + exit + " L" + line.
inline constexpr Setting kMagnetTable{.Section = kMagnets,
                                      .Key = "patt",
                                      .Default = "0",
                                      .Step = LoadStep::MagnetTable,
                                      .Reads = Reading::NumberOrZero};
// The key of one exit and line of the magnet table, as "patt12 L3".
std::string MagnetTableKey(int exit, int line);

// Operating options, 0 or 1.
inline constexpr Setting kArchivingEnabled{
    .Section = kCustom, .Key = "Archiviazione", .Default = "0", .Step = LoadStep::Options};
inline constexpr Setting kPrintNoteOnLotEnd{
    .Section = kCustom, .Key = "Stampa", .Default = "0", .Step = LoadStep::Options};
inline constexpr Setting kTransmitToRemote{
    .Section = kCustom, .Key = "TxRemoto", .Default = "0", .Step = LoadStep::Options};
inline constexpr Setting kPrintGrams{
    .Section = kCustom, .Key = "stampa_grammi", .Default = "0", .Step = LoadStep::Options};
inline constexpr Setting kTotalsInGrams{
    .Section = kCustom, .Key = "Totali_grammi", .Default = "0", .Step = LoadStep::Options};

// The report font.
inline constexpr Setting kFontName{.Section = kPrint,
                                   .Key = "font_name",
                                   .Default = "Arial",
                                   .Step = LoadStep::PrintFont,
                                   .Reads = Reading::Text};
inline constexpr Setting kFontSize{
    .Section = kPrint, .Key = "font_size", .Default = "8", .Step = LoadStep::PrintFont};
// Bold and italic come back from the file; underline and strike-out are written only.
inline constexpr Setting kFontStyles{.Section = kPrint,
                                     .Key = "font_set",
                                     .Default = "fsBold.",
                                     .Step = LoadStep::PrintFont,
                                     .Reads = Reading::StyleList};

// Texts the program only reads.
inline constexpr Setting kAboutLines{.Section = kCustom,
                                     .Key = "copyrigth",  // the file's spelling, numbered 2..4
                                     .Step = LoadStep::AboutTexts,
                                     .Reads = Reading::Text,
                                     .Written = false};
inline constexpr Setting kCopyright{.Section = kCustom,
                                    .Key = "copyrigth",
                                    .Default = "Copyright \xA9 Ortavel",  // Windows-1252
                                    .Step = LoadStep::AboutTexts,
                                    .Reads = Reading::Text,
                                    .Written = false};
inline constexpr Setting kInstallationPassword{.Section = kPassword,
                                               .Key = "installazione",
                                               .Default = "5",
                                               .Step = LoadStep::AboutTexts,
                                               .Reads = Reading::Text,
                                               .Written = false};
inline constexpr Setting kServerName{.Section = kCustom,
                                     .Key = "nomeserver",
                                     .Default = "Server",
                                     .Step = LoadStep::Identity,
                                     .Reads = Reading::Text,
                                     .Written = false};
inline constexpr Setting kServerPort{.Section = kCustom,
                                     .Key = "portserver",
                                     .Default = "7",
                                     .Step = LoadStep::Identity,
                                     .Reads = Reading::Text,
                                     .Written = false};
inline constexpr Setting kClientName{.Section = kCustom,
                                     .Key = "nomeclient",
                                     .Default = "Client",
                                     .Step = LoadStep::Identity,
                                     .Reads = Reading::Text,
                                     .Written = false};
inline constexpr Setting kClientDescription{.Section = kCustom,
                                            .Key = "desclient",
                                            .Default = "calibratrice",
                                            .Step = LoadStep::Identity,
                                            .Reads = Reading::Text,
                                            .Written = false};
inline constexpr Setting kColourUnitAddress{.Section = kColour,
                                            .Key = "ip",
                                            .Default = "192.168.0.90",
                                            .Step = LoadStep::Colour,
                                            .Reads = Reading::Text,
                                            .Written = false};
// Five groups only: the sixth byte of the default address is 0.
inline constexpr Setting kColourUnitMacText{.Section = kColour,
                                            .Key = "mac",
                                            .Default = "ff:ff:ff:ff:ff",
                                            .Step = LoadStep::Colour,
                                            .Reads = Reading::Text,
                                            .Written = false};

// A "[colore]" number: strict, and it must fit its field (0..65535 or 0..255).
constexpr Setting ColourNumber(std::string_view key, std::string_view suffix,
                               std::string_view defaultText, std::size_t width)
{
    return {.Section = kColour,
            .Key = key,
            .Suffix = suffix,
            .Default = defaultText,
            .Step = LoadStep::Colour,
            .Width = width};
}

namespace detail {

template <typename Visit, typename Field>
void One(Visit& visit, const Setting& setting, Field& field)
{
    visit(setting, setting.Key, field);
}

// The members numbers lists, of items[number - 1].*member (or items[number - 1] itself).
template <typename Visit, typename Items, typename Member>
void Members(Visit& visit, const Setting& family, Items& items, Member member,
             std::initializer_list<int> numbers)
{
    for (const int number : numbers) {
        visit(family, MemberKey(family, number),
              items[static_cast<std::size_t>(number - 1)].*member);
    }
}

template <typename Visit, typename Items, typename Member>
void AllMembers(Visit& visit, const Setting& family, Items& items, Member member)
{
    for (int number = 1; number <= static_cast<int>(items.size()); ++number) {
        visit(family, MemberKey(family, number),
              items[static_cast<std::size_t>(number - 1)].*member);
    }
}

// The "[colore]" numbers after "ip" and "mac", in the file's order.
template <typename Colour, typename Visit>
void ForEachColourNumber(Colour& colour, Visit& visit)
{
    using Video = ColourSettings::Video;
    using Window = ColourSettings::Window;
    using Channel = ColourSettings::Channel;
    visit(ColourNumber("enc_rit_zero", "", "0", 3), "enc_rit_zero", colour.EncoderZeroDelay);
    visit(ColourNumber("n_passi_enc", "", "1000", 4), "n_passi_enc", colour.EncoderSteps);
    visit(ColourNumber("n_tazze_enc", "", "10", 4), "n_tazze_enc", colour.CupsPerEncoder);
    visit(ColourNumber("delay_peso", "", "10", 4), "delay_peso", colour.WeightDelay);
    AllMembers(visit, ColourNumber("v", "_resol_x", "380", 3), colour.Videos, &Video::ResolutionX);
    AllMembers(visit, ColourNumber("v", "_resol_y", "285", 3), colour.Videos, &Video::ResolutionY);
    AllMembers(visit, ColourNumber("v", "_Format", "1", 3), colour.Videos, &Video::Format);
    // The file lists the centres by default value: windows 1 and 3 first, then 2 and 4.
    Members(visit, ColourNumber("w", "_x_center", "100", 3), colour.Windows, &Window::XCentre,
            {1, 3});
    Members(visit, ColourNumber("w", "_x_center", "280", 3), colour.Windows, &Window::XCentre,
            {2, 4});
    AllMembers(visit, ColourNumber("w", "_x_width", "160", 3), colour.Windows, &Window::XWidth);
    AllMembers(visit, ColourNumber("w", "_y_height", "90", 3), colour.Windows, &Window::YHeight);
    AllMembers(visit, ColourNumber("w", "_y_offset", "0", 3), colour.Windows, &Window::YOffset);
    visit(ColourNumber("rot_type", "", "0", 3), "rot_type", colour.RotationType);
    visit(ColourNumber("mov_dir", "", "0", 3), "mov_dir", colour.MovementDirection);
    visit(ColourNumber("modo_operativo", "", "1", 3), "modo_operativo", colour.OperatingMode);
    AllMembers(visit, ColourNumber("liv_min_ch", "", "10", 3), colour.Channels,
               &Channel::MinimumLevel);
    AllMembers(visit, ColourNumber("liv_max_sat", "", "10", 3), colour.Channels,
               &Channel::MaximumSaturation);
    AllMembers(visit, ColourNumber("krot_ch", "", "10", 3), colour.Channels,
               &Channel::RotationFactor);
}

}  // namespace detail

// Calls visit(declaration, key, field) for every key of the table, in the order the save writes
// them, the keys the program only reads among them. Config is MachineConfig or a const one;
// each field is an int, a bool, a std::string, a std::uint8_t or std::uint16_t (whose type is
// the range its number must fit) or the ReportFont whose styles "font_set" holds.
template <typename Config, typename Visit>
void ForEachSetting(Config& config, Visit&& visit)
{
    using detail::One;
    One(visit, kEncoderRightHand, config.EncoderRightHand);
    One(visit, kThreeStep, config.ThreeStep);
    One(visit, kTareDelay, config.TareDelay);
    One(visit, kColourConnected, config.ColourConnected);
    One(visit, kColourEnableSwitch, config.ColourEnableSwitch);
    One(visit, kTarePerCup, config.TarePerCup);
    One(visit, kTareIncremental, config.TareIncremental);
    One(visit, kTareStep, config.TareStep);
    One(visit, kMagnetDuration, config.MagnetDuration);
    One(visit, kSpeedControlsShown, config.SpeedControlsShown);
    One(visit, kChainSensor, config.ChainSensor);
    One(visit, kMinimumWeight, config.MinimumWeight);
    One(visit, kSerialPort, config.SerialPort);
    One(visit, kAuxSerialPort, config.AuxSerialPort);
    One(visit, kLineCount, config.LineCount);
    One(visit, kExitCount, config.ExitCount);
    One(visit, kCupCount, config.CupCount);
    One(visit, kMagnetOpening, config.MagnetOpening);
    One(visit, kArchivingEnabled, config.ArchivingEnabled);
    One(visit, kPrintNoteOnLotEnd, config.PrintNoteOnLotEnd);
    One(visit, kTransmitToRemote, config.TransmitToRemote);
    One(visit, kPrintGrams, config.PrintGrams);
    One(visit, kTotalsInGrams, config.TotalsInGrams);
    One(visit, kEncoderZero, config.EncoderZero);
    One(visit, kBarcodeDelay, config.BarcodeDelay);
    for (int line = 1; line <= ortavel::kLineCount; ++line) {
        const auto at = static_cast<std::size_t>(line - 1);
        visit(kLineK, MemberKey(kLineK, line), config.LineK[at]);
        visit(kWeighStart, MemberKey(kWeighStart, line), config.WeighStart[at]);
        visit(kWeighEnd, MemberKey(kWeighEnd, line), config.WeighEnd[at]);
    }
    for (int number = 1; number <= ortavel::kDistanceCount; ++number) {
        visit(kDistance, MemberKey(kDistance, number),
              config.Distance[static_cast<std::size_t>(number - 1)]);
    }
    for (int exit = 1; exit <= ortavel::kExitCount; ++exit) {
        for (int line = 1; line <= ortavel::kLineCount; ++line) {
            visit(kMagnetTable, MagnetTableKey(exit, line),
                  config.MagnetTable[static_cast<std::size_t>(exit - 1)]
                                    [static_cast<std::size_t>(line - 1)]);
        }
    }
    One(visit, kColourUnitAddress, config.ColourUnitAddress);
    One(visit, kColourUnitMacText, config.ColourUnitMacText);
    detail::ForEachColourNumber(config.Colour, visit);
    One(visit, kFontName, config.PrintFont.Name);
    One(visit, kFontSize, config.PrintFont.Size);
    One(visit, kFontStyles, config.PrintFont);
    One(visit, kBinDelay, config.BinDelay);
    One(visit, kServerName, config.ServerName);
    One(visit, kServerPort, config.ServerPort);
    One(visit, kClientName, config.ClientName);
    One(visit, kClientDescription, config.ClientDescription);
    One(visit, kWeightMultiplier, config.WeightMultiplier);
    for (int number = 2; number <= 4; ++number) {
        visit(kAboutLines, MemberKey(kAboutLines, number),
              config.AboutLines[static_cast<std::size_t>(number - 2)]);
    }
    One(visit, kHourlyProductionShown, config.HourlyProductionShown);
    One(visit, kCopyright, config.Copyright);
    One(visit, kInstallationPassword, config.InstallationPassword);
}

}  // namespace ortavel::settings
