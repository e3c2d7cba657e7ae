// Reading "ov7.ini" into MachineConfig, key by key as the table of settings declares them. A key
// whose text does not convert gives its field the key's default and is noted in UnreadSettings;
// the load goes on with the next key, so that a typo in one key never takes the values of the
// keys after it.
#include <algorithm>
#include <cctype>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/machine_config_internal.h"
#include "config/magnet_times.h"
#include "config/profile_ini.h"
#include "config/settings_table.h"

namespace ortavel {
namespace {

using settings::Match;
using settings::Reading;
using settings::Setting;

// A number of a narrow field must fit it (a negative, too, fails like one above the top).
template <typename Field>
Field Fitting(int value)
{
    if (value < 0 || value > static_cast<int>(std::numeric_limits<Field>::max())) {
        throw RangeError();
    }
    return static_cast<Field>(value);
}

std::string KeyText(const ProfileIni& ini, const Setting& setting, std::string_view key)
{
    return ini.ReadString(setting.Section, key, setting.Default);
}

// The key's value as convert gives it. Convert throws ConversionError or RangeError for a text
// it cannot take; the text is then noted as unread and the key's default converted instead.
template <typename Convert>
auto ReadChecked(MachineConfig& config, const ProfileIni& ini, const Setting& setting,
                 std::string_view key, Convert convert)
{
    const std::string text = KeyText(ini, setting, key);
    try {
        return convert(text);
    } catch (const std::runtime_error& error) {
        config.UnreadSettings.push_back({.Section = std::string(setting.Section),
                                         .Key = std::string(key),
                                         .Text = text,
                                         .Reason = error.what(),
                                         .DefaultText = {}});
    }
    return convert(setting.Default);
}

// Reads the keys of one step of the load into their fields.
class SettingReader {
public:
    SettingReader(MachineConfig& config, const ProfileIni& ini, settings::LoadStep step)
        : config_(config), ini_(ini), step_(step)
    {
    }

    void operator()(const Setting& setting, std::string_view key, int& field)
    {
        if (setting.Step != step_) {
            return;
        }
        if (setting.Reads == Reading::LeadingDigits) {
            field = LeadingDigitsValue(KeyText(ini_, setting, key));
            return;
        }
        int value = ReadChecked(config_, ini_, setting, key,
                                [](std::string_view text) { return StrToInt(text); });
        if (setting.LoadedUpTo) {
            value = std::min(value, *setting.LoadedUpTo);
        }
        if (setting.OutsideLoadsDefault && !setting.Accepted->Holds(value)) {
            value = StrToInt(setting.Default);
        }
        field = value;
    }

    template <typename Field>
    requires std::same_as<Field, std::uint8_t> || std::same_as<Field, std::uint16_t>
    void operator()(const Setting& setting, std::string_view key, Field& field)
    {
        if (setting.Step != step_) {
            return;
        }
        if (setting.Reads == Reading::NumberOrZero) {
            field = ReadChecked(config_, ini_, setting, key, [](std::string_view text) {
                const auto value = TryStrToInt(text);
                return value ? Fitting<Field>(*value) : Field{0};
            });
            return;
        }
        field = ReadChecked(config_, ini_, setting, key,
                            [](std::string_view text) { return Fitting<Field>(StrToInt(text)); });
    }

    void operator()(const Setting& setting, std::string_view key, bool& field)
    {
        if (setting.Step != step_) {
            return;
        }
        const std::string text = KeyText(ini_, setting, key);
        const settings::Words& words = setting.Switch;
        switch (words.Reads) {
            case Match::OnWord:
                field = text == words.On;
                break;
            case Match::NotOff:
                field = text != words.Off;
                break;
            case Match::OnInitial:
                // "si" counts as "S"; an empty text is off.
                field =
                    !text.empty() && std::tolower(static_cast<unsigned char>(text.front())) ==
                                         std::tolower(static_cast<unsigned char>(words.On.front()));
                break;
        }
    }

    void operator()(const Setting& setting, std::string_view key, std::string& field)
    {
        if (setting.Step == step_) {
            field = KeyText(ini_, setting, key);
        }
    }

    // The report font's styles: bold and italic from the list, underline and strike-out
    // never restored.
    void operator()(const Setting& setting, std::string_view key, ReportFont& font)
    {
        if (setting.Step != step_) {
            return;
        }
        ApplyFontStyleList(font, KeyText(ini_, setting, key));
        font.Underline = false;
        font.StrikeOut = false;
    }

private:
    MachineConfig& config_;
    const ProfileIni& ini_;
    settings::LoadStep step_;
};

// The logo's keys are read only when "image x" has a text; without one the logo keeps the
// views' own placement and the other keys their values.
void LoadCustomerImage(MachineConfig& config, const ProfileIni& ini)
{
    CustomerImagePlacement& image = config.CustomerImage;
    const std::string x = ini.ReadString(settings::kCustomer, "image x", "");
    image.Placed = !x.empty();
    if (!image.Placed) {
        return;
    }
    image.X = LeadingDigitsValue(x);
    image.Y = LeadingDigitsValue(ini.ReadString(settings::kCustomer, "image y", "0"));
    image.Width = LeadingDigitsValue(ini.ReadString(settings::kCustomer, "image lx", "0"));
    image.Height = LeadingDigitsValue(ini.ReadString(settings::kCustomer, "image ly", "0"));
}

// Colour is on only when the unit is connected too; the operator's switch starts from it.
void DeriveColourSwitch(MachineConfig& config)
{
    config.ColourEnabled = config.ColourConnected && config.ColourEnableSwitch;
    config.ColourEnableSwitch = config.ColourEnabled;
}

// The load's magnet strings follow a simpler rule than BuildMagnetStrings: the delay and the
// duration only, without the opening offset.
void BuildLoadedMagnetStrings(MachineConfig& config)
{
    for (int line = 1; line <= kLineCount; ++line) {
        std::string text = machine_config_file::MagnetStringStart(line);
        for (const auto& exitBytes : config.MagnetTable) {
            const long long opening = 2LL * exitBytes[static_cast<std::size_t>(line - 1)];
            text += MagnetTimeCharacter(opening);
            text += MagnetTimeCharacter(WrapMagnetTime(opening + config.MagnetDuration));
        }
        config.MagnetString[static_cast<std::size_t>(line - 1)] = std::move(text);
    }
}

constexpr settings::LoadStep kLoadSteps[] = {
    settings::LoadStep::ColourSwitch, settings::LoadStep::AboutTexts,
    settings::LoadStep::Encoder,      settings::LoadStep::Installation,
    settings::LoadStep::Options,      settings::LoadStep::LinesAndDistances,
    settings::LoadStep::Identity,     settings::LoadStep::Tare,
    settings::LoadStep::MagnetTable,  settings::LoadStep::Colour,
    settings::LoadStep::PrintFont,
};

}  // namespace

void LoadMachineConfig(MachineConfig& config, const ProfileIni& ini)
{
    config.UnreadSettings.clear();
    for (const settings::LoadStep step : kLoadSteps) {
        settings::ForEachSetting(config, SettingReader(config, ini, step));
    }
    LoadCustomerImage(config, ini);
    DeriveColourSwitch(config);
    config.MagnetActivation = kMagnetActivationVariable;
    BuildLoadedMagnetStrings(config);
    config.ColourUnitMac = machine_config_file::ParseMacText(config.ColourUnitMacText);
    machine_config_file::NoteDefaultTexts(config);
}

}  // namespace ortavel
