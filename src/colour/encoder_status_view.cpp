/*
 * Runs the encoder status view: the unit's encoder report is shown as text, and four encoder
 * settings are edited as free text and checked only when they are taken back. A table of pointers
 * to members ties each setting field's name to its text member and its setting, so Type, Fields,
 * Fill and TakeBack all walk the same four entries in the same order. Fill loads both the status
 * and the settings, ShowStatus refreshes only the status, and "Modifica" confirms so that TakeBack
 * can write the texts into the settings.
 */
#include "colour/encoder_status_view.h"

#include <array>
#include <cstdint>

#include "colour/typed_setting.h"

namespace ortavel {

namespace {

// Indexed by the unit's synchronisation value; values from 3 upwards have no entry.
constexpr std::array<std::string_view, 3> kSynchronisation{"At", "Sy", "OK"};

// The four edit fields and the settings they stand for.
struct SettingField {
    std::string_view Component;
    std::string EncoderStatusModel::*Text;
    std::uint16_t ColourSettings::*Setting;
};

constexpr std::array<SettingField, 4> kSettingFields{{
    {"Rit_zero", &EncoderStatusModel::Rit_zero, &ColourSettings::EncoderZeroDelay},
    {"PassiEncoder", &EncoderStatusModel::PassiEncoder, &ColourSettings::EncoderSteps},
    {"TazzeEncoder", &EncoderStatusModel::TazzeEncoder, &ColourSettings::CupsPerEncoder},
    {"Delay_celle", &EncoderStatusModel::Delay_celle, &ColourSettings::WeightDelay},
}};

}  // namespace

bool EncoderStatusModel::Type(std::string_view component, std::string_view text)
{
    for (const SettingField& field : kSettingFields) {
        if (component == field.Component) {
            // Any text is stored as typed; it is parsed only in TakeBack.
            this->*field.Text = std::string(text);
            return true;
        }
    }
    return false;
}

PressOutcome EncoderStatusModel::Press(std::string_view button)
{
    return button == "Modifica" ? PressOutcome::Confirms : PressOutcome::NoSuchButton;
}

std::vector<ViewField> EncoderStatusModel::Fields() const
{
    // The six status fields come first, followed by the four setting fields in table order.
    std::vector<ViewField> fields{{"sts_Configured", sts_Configured}, {"Sts_sync", Sts_sync},
                                  {"sts_npassi", sts_npassi},         {"sts_passo", sts_passo},
                                  {"sts_pass_ass", sts_pass_ass},     {"num_tazza", num_tazza}};
    for (const SettingField& field : kSettingFields) {
        fields.push_back({std::string(field.Component), this->*field.Text});
    }
    return fields;
}

void EncoderStatusModel::Fill(const EncoderStatus& status, const ColourSettings& settings)
{
    ShowStatus(status);
    for (const SettingField& field : kSettingFields) {
        this->*field.Text = std::to_string(settings.*field.Setting);
    }
}

void EncoderStatusModel::ShowStatus(const EncoderStatus& status)
{
    // Only a Configured value of 1 reads "OK"; any other value reads "NO".
    sts_Configured = status.Configured == 1 ? "OK" : "NO";
    if (status.Synchronisation < kSynchronisation.size()) {
        Sts_sync = kSynchronisation[status.Synchronisation];
    }
    sts_npassi = std::to_string(status.StepsPerCup);
    sts_passo = std::to_string(status.CupStep);
    sts_pass_ass = std::to_string(status.AbsoluteStep);
    num_tazza = std::to_string(status.CupNumber);
}

std::optional<std::string> EncoderStatusModel::TakeBack(ColourSettings& settings) const
{
    for (const SettingField& field : kSettingFields) {
        // The fields are taken in table order, so on an error the settings before the failing
        // field are already changed and those after it are not.
        if (auto error =
                TakeTypedSetting(field.Component, this->*field.Text, settings.*field.Setting)) {
            return error;
        }
    }
    return std::nullopt;
}

}  // namespace ortavel
