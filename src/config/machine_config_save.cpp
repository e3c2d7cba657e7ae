// Writing MachineConfig to "ov7.ini": every saved key in a fixed order, gathered into one atomic
// rewrite of the file, so that a crash or a full disk part-way leaves the file as it was rather
// than half old and half new.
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
using file::SavedKeyVisitor;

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
void WriteEncoderTime(const SavedKeyVisitor& write, std::string_view key, int value, int maximum)
{
    if (value < 0) {
        return;
    }
    write(file::kEncoder, key, value > maximum ? Number(kEncoderKeyMaximum) : ThreeWide(value));
}

// The three tare keys travel together: the step is kept only for an incremental tare.
void SaveTareGroup(const MachineConfig& config, const SavedKeyVisitor& write)
{
    const bool incremental = config.TarePerCup && config.TareIncremental;
    write(file::kCustom, "taratazza", YesNoLetter(config.TarePerCup));
    write(file::kCustom, "tarainc", YesNoLetter(incremental));
    write(file::kCustom, "lev_dtara", incremental ? Number(config.TareStep) : "1");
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

void WriteNumberKeys(const MachineConfig& config, const SavedKeyVisitor& write,
                     std::span<const NumberKey> keys)
{
    for (const NumberKey& key : keys) {
        write(key.section, key.key, Number(config.*key.field));
    }
}

void SaveInstallation(const MachineConfig& config, const SavedKeyVisitor& write)
{
    write(file::kCustom, "sensore_catena", ItalianYesNo(config.ChainSensor));
    write(file::kCustom, "peso_minimo", ThreeWide(config.MinimumWeight));
    WriteNumberKeys(config, write, kInstallationKeys);
}

void SaveLinesAndDistances(const MachineConfig& config, const SavedKeyVisitor& write)
{
    for (int line = 1; line <= kLineCount; ++line) {
        write(file::kOv7, file::NumberedKey("kappa", line), Number(config.LineK[line - 1]));
        write(file::kOv7, file::NumberedKey("inizio_peso", line),
              Number(config.WeighStart[line - 1]));
        write(file::kOv7, file::NumberedKey("fine_peso", line), Number(config.WeighEnd[line - 1]));
    }
    for (int number = 1; number <= kDistanceCount; ++number) {
        write(file::kOv7, file::NumberedKey("distanza", number),
              Number(config.Distance[number - 1]));
    }
}

void SaveMagnetTable(const MachineConfig& config, const SavedKeyVisitor& write)
{
    for (int exit = 1; exit <= kExitCount; ++exit) {
        for (int line = 1; line <= kLineCount; ++line) {
            write(file::kMagnets, file::MagnetKey(exit, line),
                  Number(config.MagnetTable[exit - 1][line - 1]));
        }
    }
}

void SaveColourSettings(const MachineConfig& config, const SavedKeyVisitor& write)
{
    file::ForEachColourKey(config.Colour, [&write](std::string_view key, std::string_view,
                                                   std::size_t width, const auto& field) {
        write(file::kColour, key, RightAlignedNumber(field, width));
    });
}

void SavePrintFont(const MachineConfig& config, const SavedKeyVisitor& write)
{
    write(file::kPrint, "font_name", config.PrintFont.Name);
    write(file::kPrint, "font_size", Number(config.PrintFont.Size));
    write(file::kPrint, "font_set", FontStyleList(config.PrintFont));
}

}  // namespace

namespace machine_config_file {

void ForEachSavedKey(const MachineConfig& config, const SavedKeyVisitor& write)
{
    write(file::kEncoder, "rotation direction", config.EncoderRightHand ? "rigth" : "left");
    write(file::kEncoder, "3 step", config.ThreeStep ? "yes" : "no");
    WriteEncoderTime(write, "delay tara", config.TareDelay, kEncoderKeyMaximum);
    write(file::kCustom, "Colore Enable", ItalianYesNo(config.ColourEnableSwitch));
    SaveTareGroup(config, write);
    WriteEncoderTime(write, "durata magneti", config.MagnetDuration, kMaximumMagnetDuration);
    SaveInstallation(config, write);
    WriteNumberKeys(config, write, kOptionKeys);
    SaveLinesAndDistances(config, write);
    SaveMagnetTable(config, write);
    SaveColourSettings(config, write);
    SavePrintFont(config, write);
    write(file::kTraceability, "ritardocass", Number(config.BinDelay));
}

}  // namespace machine_config_file

void SaveMachineConfig(const MachineConfig& config, ProfileIni& ini)
{
    ini.WithDeferredSave([&] {
        file::ForEachSavedKey(
            config, [&](std::string_view section, std::string_view key, std::string_view text) {
                if (!file::KeepsUnreadText(config, ini, section, key, text)) {
                    ini.WriteString(section, key, text);
                }
            });
    });
}

}  // namespace ortavel
