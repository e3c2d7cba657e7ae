/*
 * Moves the general switches between the machine settings and the parameters view. Fill copies the
 * live record into the model and binds it for the print font. After the view is saved, the
 * switches are written straight back into that record and the unit heading is refreshed. Only the
 * bin delay and the colour switch go through SettingsService::Change to be stored. Type lets
 * console text set the same fields through the switch table.
 */
#include "programs/program_parameters.h"

#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "config/settings_service.h"

namespace ortavel {

namespace {

// A static default, so PrintFont can hand out a reference before Fill.
const ReportFont kUnboundFont;

// The record keeps its switches as ints, 1 or 0.
int Flag(bool ticked)
{
    return ticked ? 1 : 0;
}

// The colour system starts or stops only with the program, so a change of the switch is
// announced rather than applied.
void AnnounceColourChange(Ui& ui, const MachineConfig& config, bool ticked)
{
    // Compared with ColourEnabled, which is what runs now, so nothing is said when the tick
    // matches it.
    if (ticked && !config.ColourEnabled) {
        ui.ShowMessage(MessageKind::Information,
                       "Per riattivare il colore chiudere e riavviare il Programma");
    } else if (!ticked && config.ColourEnabled) {
        ui.ShowMessage(MessageKind::Information,
                       "Per disattivare il colore chiudere e riavviare il Programma");
    }
}

void TakeSwitches(MachineConfig& config, const ProgramParametersModel& model)
{
    config.ArchivingEnabled = Flag(model.Archiviazione);
    config.PrintNoteOnLotEnd = Flag(model.StampaBolla);
    config.TransmitToRemote = Flag(model.TxRemoto);
    config.PrintGrams = Flag(model.StpGrammi);
    // Only the exact text "grammi" counts as grams; "Grammi" or a blank counts as kilograms.
    config.TotalsInGrams = Flag(model.TotaliSmb1 == kTotalsInGramsText);
}

}  // namespace

void ProgramParametersModel::Fill(MachineConfig& config)
{
    config_ = &config;
    Archiviazione = config.ArchivingEnabled != 0;
    StampaBolla = config.PrintNoteOnLotEnd != 0;
    TxRemoto = config.TransmitToRemote != 0;
    StpGrammi = config.PrintGrams != 0;
    TotaliSmb1 = config.TotalsInGrams != 0 ? kTotalsInGramsText : kTotalsInKilogramsText;
    // Whether the colour system runs now, not the switch saved for the next start.
    EnableColor = config.ColourEnabled;
    ritcass = std::to_string(config.BinDelay);
}

const ReportFont& ProgramParametersModel::PrintFont() const
{
    return config_ != nullptr ? config_->PrintFont : kUnboundFont;
}

void ProgramParametersModel::ChooseFont(const ReportFont& font)
{
    if (config_ != nullptr) {
        config_->PrintFont = font;
    }
}

std::string ProgramParametersModel::Caption() const
{
    return std::string(kProgramParametersCaption);
}

bool ProgramParametersModel::Type(std::string_view component, std::string_view text)
{
    // The two text fields are handled first because they are not in the switch table.
    if (component == "TotaliSmb1") {
        TotaliSmb1 = text;
        return true;
    }
    if (component == "ritcass") {
        ritcass = text;
        return true;
    }
    for (const ProgramParameterSwitch& box : kProgramParameterSwitches) {
        if (component != box.Component) {
            continue;
        }
        const std::optional<bool> tick = TypedTick(text);
        if (box.Editable && tick) {
            this->*box.Field = *tick;
        }
        // A known switch answers true even when it is not editable or the text is no tick, so only
        // an unknown component gives false.
        return true;
    }
    return false;
}

std::string CalibreWeightCaption(const MachineConfig& config)
{
    return config.TotalsInGrams != 0 ? "Gr / Calibro" : "Kg / Calibro";
}

bool EditProgramParameters(Ui& ui, SettingsService& settings, ProgramParametersModel& model,
                           const std::function<void()>& captionsChanged)
{
    // The font is chosen on the settings in use, as the view shows it.
    MachineConfig& config = settings.Live();
    // Live gives the record in use, so the switches taken below change the running settings at
    // once.
    model.Fill(config);
    if (!ui.RunModalView(model)) {
        return false;
    }
    AnnounceColourChange(ui, config, model.EnableColor);
    TakeSwitches(config, model);
    if (captionsChanged) {
        // Called after TakeSwitches, so the record already holds the new TotalsInGrams.
        captionsChanged();
    }
    // Throws before anything is stored; the switches above stay applied in memory.
    const int binDelay = StrToInt(model.ritcass);
    settings.Change(SettingOrigin::ProgramParameters, [&model, binDelay](MachineConfig& changed) {
        changed.BinDelay = binDelay;
        // The tick goes to ColourEnableSwitch, the switch for the next start, not to
        // ColourEnabled, which matches the restart announced above.
        changed.ColourEnableSwitch = model.EnableColor;
    });
    return true;
}

}  // namespace ortavel
