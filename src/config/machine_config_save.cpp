// Writing MachineConfig to "ov7.ini", key by key in a fixed order. Each write reaches the disk
// before the next one, so a failure leaves the keys written before it updated.
#include <span>
#include <string>
#include <string_view>

#include "base/formats.h"
#include "config/machine_config.h"
#include "config/machine_config_internal.h"
#include "config/profile_ini.h"

namespace ortavel {
namespace {

namespace file = machine_config_file;

// The highest value the encoder keys can carry; a larger one is written as this.
constexpr int kEncoderKeyMaximum = 255;
constexpr int kMaximumMagnetDuration = 100;

std::string Number(int value)
{
    return std::to_string(value);
}
std::string ThreeWide(int value)
{
    return RightAlignedNumber(value, 3);
}
std::string_view ItalianYesNo(bool value)
{
    return value ? "si" : "no";
}
std::string_view YesNoLetter(bool value)
{
    return value ? "S" : "N";
}

// "delay tara" and "durata magneti": nothing when negative, "255" above their maximum.
void WriteEncoderTime(ProfileIni& ini, std::string_view key, int value, int maximum)
{
    if (value < 0) {
        return;
    }
    ini.WriteString(file::kEncoder, key,
                    value > maximum ? Number(kEncoderKeyMaximum) : ThreeWide(value));
}

// The three tare keys travel together: the step is kept only for an incremental tare.
void SaveTareGroup(const MachineConfig& config, ProfileIni& ini)
{
    const bool incremental = config.TarePerCup && config.TareIncremental;
    ini.WriteString(file::kCustom, "taratazza", YesNoLetter(config.TarePerCup));
    ini.WriteString(file::kCustom, "tarainc", YesNoLetter(incremental));
    ini.WriteString(file::kCustom, "lev_dtara", incremental ? Number(config.TareStep) : "1");
}

// A key that carries one whole-number field of the record as plain decimal.
struct NumberKey {
    std::string_view section;
    std::string_view key;
    int MachineConfig::*field;
};

// In the file's order, after "sensore_catena" and "peso_minimo".
constexpr NumberKey kInstallationKeys[] = {
    {file::kOv7, "com", &MachineConfig::SerialPort},
    {file::kCustom, "aux", &MachineConfig::AuxSerialPort},
    {file::kOv7, "num_linee", &MachineConfig::LineCount},
    {file::kOv7, "num_uscite", &MachineConfig::ExitCount},
    {file::kOv7, "num_tazze", &MachineConfig::CupCount},
    {file::kOv7, "apertura_magneti", &MachineConfig::MagnetOpening},
};

constexpr NumberKey kOptionKeys[] = {
    {file::kCustom, "Archiviazione", &MachineConfig::ArchivingEnabled},
    {file::kCustom, "Stampa", &MachineConfig::PrintNoteOnLotEnd},
    {file::kCustom, "TxRemoto", &MachineConfig::TransmitToRemote},
    {file::kCustom, "stampa_grammi", &MachineConfig::PrintGrams},
    {file::kCustom, "Totali_grammi", &MachineConfig::TotalsInGrams},
    {file::kOv7, "Zero_encoder", &MachineConfig::EncoderZero},
};

void WriteNumberKeys(const MachineConfig& config, ProfileIni& ini, std::span<const NumberKey> keys)
{
    for (const NumberKey& key : keys) {
        ini.WriteString(key.section, key.key, Number(config.*key.field));
    }
}

void SaveInstallation(const MachineConfig& config, ProfileIni& ini)
{
    ini.WriteString(file::kCustom, "sensore_catena", ItalianYesNo(config.ChainSensor));
    ini.WriteString(file::kCustom, "peso_minimo", ThreeWide(config.MinimumWeight));
    WriteNumberKeys(config, ini, kInstallationKeys);
}

void SaveLinesAndDistances(const MachineConfig& config, ProfileIni& ini)
{
    for (int line = 1; line <= kLineCount; ++line) {
        ini.WriteString(file::kOv7, file::NumberedKey("kappa", line),
                        Number(config.LineK[line - 1]));
        ini.WriteString(file::kOv7, file::NumberedKey("inizio_peso", line),
                        Number(config.WeighStart[line - 1]));
        ini.WriteString(file::kOv7, file::NumberedKey("fine_peso", line),
                        Number(config.WeighEnd[line - 1]));
    }
    for (int number = 1; number <= kDistanceCount; ++number) {
        ini.WriteString(file::kOv7, file::NumberedKey("distanza", number),
                        Number(config.Distance[number - 1]));
    }
}

void SaveMagnetTable(const MachineConfig& config, ProfileIni& ini)
{
    for (int exit = 1; exit <= kExitCount; ++exit) {
        for (int line = 1; line <= kLineCount; ++line) {
            ini.WriteString(file::kMagnets, file::MagnetKey(exit, line),
                            Number(config.MagnetTable[exit - 1][line - 1]));
        }
    }
}

void SaveColourSettings(const MachineConfig& config, ProfileIni& ini)
{
    file::ForEachColourKey(config.Colour, [&ini](std::string_view key, std::string_view,
                                                 std::size_t width, const auto& field) {
        ini.WriteString(file::kColour, key, RightAlignedNumber(field, width));
    });
}

void SavePrintFont(const MachineConfig& config, ProfileIni& ini)
{
    ini.WriteString(file::kPrint, "font_name", config.PrintFont.Name);
    ini.WriteString(file::kPrint, "font_size", Number(config.PrintFont.Size));
    ini.WriteString(file::kPrint, "font_set", FontStyleList(config.PrintFont));
}

}  // namespace

void SaveMachineConfig(const MachineConfig& config, ProfileIni& ini)
{
    ini.WriteString(file::kEncoder, "rotation direction",
                    config.EncoderRightHand ? "rigth" : "left");
    ini.WriteString(file::kEncoder, "3 step", config.ThreeStep ? "yes" : "no");
    WriteEncoderTime(ini, "delay tara", config.TareDelay, kEncoderKeyMaximum);
    ini.WriteString(file::kCustom, "Colore Enable", ItalianYesNo(config.ColourEnableSwitch));
    SaveTareGroup(config, ini);
    WriteEncoderTime(ini, "durata magneti", config.MagnetDuration, kMaximumMagnetDuration);
    SaveInstallation(config, ini);
    WriteNumberKeys(config, ini, kOptionKeys);
    SaveLinesAndDistances(config, ini);
    SaveMagnetTable(config, ini);
    SaveColourSettings(config, ini);
    SavePrintFont(config, ini);
    ini.WriteString(file::kTraceability, "ritardocass", Number(config.BinDelay));
}

}  // namespace ortavel
