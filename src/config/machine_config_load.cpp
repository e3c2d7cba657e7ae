// Reading "ov7.ini" into MachineConfig. The keys are read in a fixed order and each field is
// assigned as soon as its key is read. A key whose text does not convert gives its field the
// key's default and is noted in UnreadSettings; the load goes on with the next key, so that a
// typo in one key never takes the values of the keys after it.
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/machine_config_internal.h"
#include "config/magnet_times.h"
#include "config/profile_ini.h"

namespace ortavel {
namespace {

namespace file = machine_config_file;

constexpr int kMaximumTareStep = 6;
constexpr int kMaximumMagnetTableValue = 255;

// The key's value as convert gives it. Convert throws ConversionError or RangeError for a text
// it cannot take; the text is then noted as unread and the key's default converted instead.
template <typename Convert>
auto ReadChecked(MachineConfig& config, const ProfileIni& ini, std::string_view section,
                 std::string_view key, std::string_view defaultText, Convert convert)
{
    const std::string text = ini.ReadString(section, key, defaultText);
    try {
        return convert(text);
    } catch (const std::runtime_error& error) {
        config.UnreadSettings.push_back({.Section = std::string(section),
                                         .Key = std::string(key),
                                         .Text = text,
                                         .Reason = error.what(),
                                         .DefaultText = {}});
    }
    return convert(defaultText);
}

// Keys that must hold an integer and nothing else.
int ReadStrictInt(MachineConfig& config, const ProfileIni& ini, std::string_view section,
                  std::string_view key, std::string_view defaultText)
{
    return ReadChecked(config, ini, section, key, defaultText,
                       [](std::string_view text) { return StrToInt(text); });
}

// Keys whose value is whatever digits lead the text.
int ReadLeadingDigits(const ProfileIni& ini, std::string_view section, std::string_view key,
                      std::string_view defaultText)
{
    return LeadingDigitsValue(ini.ReadString(section, key, defaultText));
}

bool ReadIs(const ProfileIni& ini, std::string_view section, std::string_view key,
            std::string_view defaultText, std::string_view expected)
{
    return ini.ReadString(section, key, defaultText) == expected;
}

// "S"/"N" switches: on when the text starts with "s" or "S", so "si" counts as on.
bool ReadStartsWithS(const ProfileIni& ini, std::string_view key)
{
    const std::string value = ini.ReadString(file::kCustom, key, "0");
    return !value.empty() && (value.front() == 's' || value.front() == 'S');
}

void LoadColourSwitch(MachineConfig& config, const ProfileIni& ini)
{
    config.ColourConnected = ReadIs(ini, file::kCustom, "ConnColore", "no", "si");
    config.ColourEnabled =
        config.ColourConnected && ReadIs(ini, file::kCustom, "Colore Enable", "no", "si");
    config.ColourEnableSwitch = config.ColourEnabled;
}

void LoadCustomerImage(MachineConfig& config, const ProfileIni& ini)
{
    CustomerImagePlacement& image = config.CustomerImage;
    const std::string x = ini.ReadString(file::kCustomer, "image x", "");
    image.Placed = !x.empty();
    if (!image.Placed) {
        return;
    }
    image.X = LeadingDigitsValue(x);
    image.Y = ReadLeadingDigits(ini, file::kCustomer, "image y", "0");
    image.Width = ReadLeadingDigits(ini, file::kCustomer, "image lx", "0");
    image.Height = ReadLeadingDigits(ini, file::kCustomer, "image ly", "0");
}

void LoadAboutTexts(MachineConfig& config, const ProfileIni& ini)
{
    for (int index = 0; index < static_cast<int>(config.AboutLines.size()); ++index) {
        config.AboutLines[index] =
            ini.ReadString(file::kCustom, file::NumberedKey("copyrigth", index + 2), "");
    }
    config.HourlyProductionShown = ReadIs(ini, file::kCustom, "prod-oraria", "si", "si");
    config.InstallationPassword =
        ini.ReadString(file::kPassword, "installazione", file::kDefaultInstallationPassword);
    config.Copyright = ini.ReadString(file::kCustom, "copyrigth", file::DefaultCopyright());
}

void LoadEncoder(MachineConfig& config, const ProfileIni& ini)
{
    // Only the file's own spelling "rigth" selects a right-hand encoder.
    config.EncoderRightHand = ReadIs(ini, file::kEncoder, "rotation direction", "left", "rigth");
    config.TareDelay = ReadLeadingDigits(ini, file::kEncoder, "delay tara", "0");
    config.ThreeStep = !ReadIs(ini, file::kEncoder, "3 step", "no", "no");
    config.MagnetDuration = ReadLeadingDigits(ini, file::kEncoder, "durata magneti", "50");
}

void LoadInstallation(MachineConfig& config, const ProfileIni& ini)
{
    config.SpeedControlsShown = ReadIs(ini, file::kCustom, "velocita", "N", "Y");
    config.ChainSensor = ReadIs(ini, file::kCustom, "sensore_catena", "no", "si");
    config.MinimumWeight = ReadStrictInt(config, ini, file::kCustom, "peso_minimo", "25");
    config.SerialPort = ReadStrictInt(config, ini, file::kOv7, "com", "1");
    config.AuxSerialPort = ReadStrictInt(config, ini, file::kCustom, "aux", "0");
    config.LineCount = ReadStrictInt(config, ini, file::kOv7, "num_linee", "2");
    config.ExitCount =
        std::min(ReadStrictInt(config, ini, file::kOv7, "num_uscite", "8"), kExitCount);
    config.CupCount = ReadStrictInt(config, ini, file::kOv7, "num_tazze", "10");
    config.MagnetOpening = ReadStrictInt(config, ini, file::kOv7, "apertura_magneti", "1");
    config.MagnetActivation = kMagnetActivationVariable;
}

void LoadOptions(MachineConfig& config, const ProfileIni& ini)
{
    config.ArchivingEnabled = ReadStrictInt(config, ini, file::kCustom, "Archiviazione", "0");
    config.PrintNoteOnLotEnd = ReadStrictInt(config, ini, file::kCustom, "Stampa", "0");
    config.TransmitToRemote = ReadStrictInt(config, ini, file::kCustom, "TxRemoto", "0");
    config.PrintGrams = ReadStrictInt(config, ini, file::kCustom, "stampa_grammi", "0");
    config.TotalsInGrams = ReadStrictInt(config, ini, file::kCustom, "Totali_grammi", "0");
    config.EncoderZero = ReadStrictInt(config, ini, file::kOv7, "Zero_encoder", "0");
    config.BarcodeDelay = ReadStrictInt(config, ini, file::kOv7, "barcodedelay", "10");
}

void LoadLinesAndDistances(MachineConfig& config, const ProfileIni& ini)
{
    for (int line = 1; line <= kLineCount; ++line) {
        config.LineK[line - 1] =
            ReadStrictInt(config, ini, file::kOv7, file::NumberedKey("kappa", line), "0");
        config.WeighStart[line - 1] =
            ReadStrictInt(config, ini, file::kOv7, file::NumberedKey("inizio_peso", line), "0");
        config.WeighEnd[line - 1] =
            ReadStrictInt(config, ini, file::kOv7, file::NumberedKey("fine_peso", line), "0");
    }
    for (int number = 1; number <= kDistanceCount; ++number) {
        config.Distance[number - 1] =
            ReadStrictInt(config, ini, file::kOv7, file::NumberedKey("distanza", number), "0");
    }
}

void LoadIdentity(MachineConfig& config, const ProfileIni& ini)
{
    config.BinDelay = ReadStrictInt(config, ini, file::kTraceability, "ritardocass", "1000");
    config.ServerName = ini.ReadString(file::kCustom, "nomeserver", "Server");
    config.ServerPort = ini.ReadString(file::kCustom, "portserver", "7");
    config.ClientName = ini.ReadString(file::kCustom, "nomeclient", "Client");
    config.ClientDescription = ini.ReadString(file::kCustom, "desclient", "calibratrice");
    config.WeightMultiplier = ReadStrictInt(config, ini, file::kCustom, "xmoltiply", "0");
}

void LoadTare(MachineConfig& config, const ProfileIni& ini)
{
    // The step is one digit 1..6; anything else (a negative too, which would otherwise reach
    // the control unit as a "-" in place of the digit) falls back to 1 gram.
    const int step = ReadStrictInt(config, ini, file::kCustom, "lev_dtara", "1");
    config.TareStep = step < 1 || step > kMaximumTareStep ? 1 : step;
    config.TarePerCup = ReadStartsWithS(ini, "taratazza");
    config.TareIncremental = ReadStartsWithS(ini, "tarainc");
}

// A table value that is not a number at all is taken as 0; a number must fit the table's byte
// (a negative cannot be a magnet delay, so it fails like one above 255).
std::uint8_t MagnetTableValue(std::string_view text)
{
    const auto value = TryStrToInt(text);
    if (!value) {
        return 0;
    }
    if (*value < 0 || *value > kMaximumMagnetTableValue) {
        throw RangeError();
    }
    return static_cast<std::uint8_t>(*value);
}

// The magnet strings are rebuilt while the table is read, by a simpler rule than
// BuildMagnetStrings: the delay and the duration only, without the opening offset.
void LoadMagnetTable(MachineConfig& config, const ProfileIni& ini)
{
    for (int line = 1; line <= kLineCount; ++line) {
        config.MagnetString[line - 1] = file::MagnetStringStart(line);
    }
    for (int exit = 1; exit <= kExitCount; ++exit) {
        for (int line = 1; line <= kLineCount; ++line) {
            const std::uint8_t delay = ReadChecked(
                config, ini, file::kMagnets, file::MagnetKey(exit, line), "0", MagnetTableValue);
            config.MagnetTable[exit - 1][line - 1] = delay;
            const long long opening = 2LL * delay;
            std::string& text = config.MagnetString[line - 1];
            text += MagnetTimeCharacter(opening);
            text += MagnetTimeCharacter(WrapMagnetTime(opening + config.MagnetDuration));
        }
    }
}

// A "[colore]" number must fit the field it goes to (0..65535 or 0..255).
template <typename Field>
Field ColourNumber(std::string_view text)
{
    const int value = StrToInt(text);
    if (value < 0 || value > static_cast<int>(std::numeric_limits<Field>::max())) {
        throw RangeError();
    }
    return static_cast<Field>(value);
}

void LoadColourSettings(MachineConfig& config, const ProfileIni& ini)
{
    config.ColourUnitAddress = ini.ReadString(file::kColour, "ip", file::kDefaultColourUnitAddress);
    config.ColourUnitMacText = ini.ReadString(file::kColour, "mac", file::kDefaultMac);
    file::ForEachColourKey(
        config.Colour, [&config, &ini](std::string_view key, std::string_view defaultText,
                                       std::size_t, auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            field = ReadChecked(config, ini, file::kColour, key, defaultText, ColourNumber<Field>);
        });
}

// The report font is made anew and takes the place of the old one only once complete.
void LoadPrintFont(MachineConfig& config, const ProfileIni& ini)
{
    ReportFont font;
    font.Name = ini.ReadString(file::kPrint, "font_name", "Arial");
    font.Size = ReadStrictInt(config, ini, file::kPrint, "font_size", "8");
    ApplyFontStyleList(font, ini.ReadString(file::kPrint, "font_set", "fsBold."));
    config.PrintFont = std::move(font);
}

}  // namespace

void LoadMachineConfig(MachineConfig& config, const ProfileIni& ini)
{
    config.UnreadSettings.clear();
    LoadColourSwitch(config, ini);
    LoadCustomerImage(config, ini);
    LoadAboutTexts(config, ini);
    LoadEncoder(config, ini);
    LoadInstallation(config, ini);
    LoadOptions(config, ini);
    LoadLinesAndDistances(config, ini);
    LoadIdentity(config, ini);
    LoadTare(config, ini);
    LoadMagnetTable(config, ini);
    LoadColourSettings(config, ini);
    LoadPrintFont(config, ini);
    config.ColourUnitMac = file::ParseMacText(config.ColourUnitMacText);
    file::NoteDefaultTexts(config);
}

}  // namespace ortavel
