// The program-parameters view (TParProg): the general switches that decide how lots are
// archived, printed and counted, the colour switch, the print font and the traceability bin
// delay. The model and the flow that applies and stores them; the Qt dialog only shows it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "config/machine_config.h"
#include "operator/ui_port.h"

namespace ortavel {

class SettingsService;

// The two texts of "Totali espressi in"; anything else typed there counts as kilograms.
inline constexpr std::string_view kTotalsInGramsText = "grammi";
inline constexpr std::string_view kTotalsInKilogramsText = "Kilogrammi";

inline constexpr std::string_view kProgramParametersCaption = "Parametri  Programma";

// Fields named as the view's components. Check boxes take, from the console, "1" or "si" to
// tick and "0" or "no" to clear ("si"/"no" in any case); any other text leaves them as they
// are. TotaliSmb1 and ritcass take the text as typed: it is judged only on "Salva".
class ProgramParametersModel : public ModalView {
public:
    bool Archiviazione = false;
    bool StampaBolla = false;
    bool TxRemoto = false;  // shown and stored, but the operator can never change it
    bool StpGrammi = false;
    std::string TotaliSmb1 = std::string(kTotalsInKilogramsText);
    bool EnableColor = false;
    std::string ritcass;

    // Shows the record's settings; the model stays bound to the record for the print font.
    void Fill(MachineConfig& config);

    // "Font Stampe": the chooser is preset with the print font, and the chosen font becomes
    // the print font at once, whether the view is then saved or not. Before Fill, the default
    // font is shown and a choice has nowhere to go.
    const ReportFont& PrintFont() const;
    void ChooseFont(const ReportFont& font);

    std::string Caption() const override;
    bool Type(std::string_view component, std::string_view text) override;

private:
    MachineConfig* config_ = nullptr;
};

// The view's check boxes, in the order they are shown.
struct ProgramParameterSwitch {
    std::string_view Component;
    std::string_view Caption;
    bool ProgramParametersModel::*Field;
    bool Editable;
};

inline constexpr std::array<ProgramParameterSwitch, 5> kProgramParameterSwitches{{
    {"Archiviazione", "Archiviazione", &ProgramParametersModel::Archiviazione, true},
    {"StampaBolla", "Stampa Bolla", &ProgramParametersModel::StampaBolla, true},
    {"TxRemoto", "Trasmissione al remoto", &ProgramParametersModel::TxRemoto, false},
    {"StpGrammi", "Stampa grammature", &ProgramParametersModel::StpGrammi, true},
    {"EnableColor", "Abilitazione Colore", &ProgramParametersModel::EnableColor, true},
}};

// The unit heading of the per-calibre weight column: "Gr / Calibro" or "Kg / Calibro".
std::string CalibreWeightCaption(const MachineConfig& config);

// Shows the view over the record; on "Salva" applies the switches, announces the new unit
// heading through captionsChanged, takes the bin delay and stores the settings in the file.
// A bin delay that is not a whole number throws ConversionError once the switches are already
// applied and before anything is stored. True when the settings were stored.
bool EditProgramParameters(Ui& ui, SettingsService& settings, ProgramParametersModel& model,
                           const std::function<void()>& captionsChanged);

}  // namespace ortavel
