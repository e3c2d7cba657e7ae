// "Stato Encoder Colore" (TColEncStatus): what the colour unit reports of its encoder, refreshed
// while the view is open, and the four encoder settings, which "Modifica" sends to the unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_records.h"
#include "config/machine_config.h"
#include "operator/ui_port.h"

namespace ortavel {

class EncoderStatusModel : public LiveView {
public:
    // What the unit reports.
    std::string sts_Configured;
    std::string Sts_sync;
    std::string sts_npassi;
    std::string sts_passo;
    std::string sts_pass_ass;
    std::string num_tazza;
    // The settings, as typed.
    std::string Rit_zero;
    std::string PassiEncoder;
    std::string TazzeEncoder;
    std::string Delay_celle;

    std::string Caption() const override { return "Stato Encoder Colore"; }
    // The four settings' fields take any text; it counts only when "Modifica" confirms.
    bool Type(std::string_view component, std::string_view text) override;
    // "Modifica" confirms.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Fill(const EncoderStatus& status, const ColourSettings& settings);
    // The six status fields. A synchronisation the unit does not name leaves its text.
    void ShowStatus(const EncoderStatus& status);
    // Each field that holds a whole integer replaces its setting; the message of the first field
    // whose number does not fit, and then the settings are part-way changed.
    std::optional<std::string> TakeBack(ColourSettings& settings) const;
};

}  // namespace ortavel
