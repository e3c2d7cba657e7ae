// "Stato Colore Generale" (TColColStatus): what the colour unit reports of its colour
// configuration, and the measuring windows and levels of each line, shown as set now and as
// edit fields for the new values, which "Modifica" sends to the unit.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_records.h"
#include "config/machine_config.h"
#include "operator/ui_port.h"

namespace ortavel {

// The names the views give the codes of "rot_type", "mov_dir" and "modo_operativo".
inline constexpr std::array<std::string_view, 3> kRotationTypeNames{
    "No rotazione", "Doppia immagine", "Sviluppo superfice"};
inline constexpr std::array<std::string_view, 2> kMovementDirectionNames{"Verticale",
                                                                         "Orizzontale"};
inline constexpr std::array<std::string_view, 4> kOperatingModeNames{"Flash Cumul.", "Flash Rotat.",
                                                                     "Surface Env.", "reserved"};

// One line's fields: each setting as it is now, and as typed for its new value.
struct ColourLineFields {
    std::string MinimumLevel;          // min_L<n>
    std::string MaximumSaturation;     // Sat_L<n>
    std::string RotationFactor;        // krot<n>
    std::string XCentre;               // L<n>_ac
    std::string XWidth;                // L<n>_la
    std::string YHeight;               // L<n>_At
    std::string YOffset;               // L<n>_ot
    std::string NewMinimumLevel;       // min_nw_L<n>
    std::string NewMaximumSaturation;  // Sat_nw_L<n>
    std::string NewRotationFactor;     // krot_nw_l<n>
    std::string NewXCentre;            // L<n>_nw_ac
    std::string NewXWidth;             // L<n>_nw_la
    std::string NewYHeight;            // L<n>_nw_at
    std::string NewYOffset;            // L<n>_nw_ot
};

class GeneralColourStatusModel : public LiveView {
public:
    std::string configured;
    std::string num_prog;
    std::string Modo_Analisi;
    std::array<ColourLineFields, kColourLines> Lines;
    // Indexes in the lists; -1 while the setting is none of their entries.
    int rot_type = 0;
    int mov_dir = 0;

    std::string Caption() const override { return "Stato Colore Generale"; }
    // The new values' fields take any text, which counts only when "Modifica" confirms; the
    // lists take one of their entries.
    bool Type(std::string_view component, std::string_view text) override;
    // "Modifica" confirms.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Fill(const ColourStatus& status, const ColourSettings& settings);
    // Each new value that is a whole integer replaces its setting, the lists their codes. The
    // message of the first field whose number does not fit (a level or a saturation above 255),
    // and then the settings are part-way changed.
    std::optional<std::string> TakeBack(ColourSettings& settings) const;

private:
    std::string* LineField(std::string_view component, bool editableOnly);
};

}  // namespace ortavel
