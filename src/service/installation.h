// "Installazione" (TInstallazione): the view where service staff describe the machine. Fill
// shows the settings as texts and list entries; TakeBack reads them back into the settings
// once the operator confirms with "Salva". Nothing reaches the settings before that.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/machine_config.h"
#include "config/settings_table.h"
#include "operator/ui_port.h"

namespace ortavel {

struct PlatformSettings;

// "non abilitata", then COM1..COM32.
constexpr int kPortListSize = settings::kSerialPorts.Maximum + 1;
// "TARA/LINEA", "TARA/TAZZA", then one incremental tare per step.
constexpr int kTareTypeCount = 2 + settings::kTareStep.Accepted->Maximum;

class InstallationModel : public LiveView {
public:
    using MagnetRegulation = decltype(MachineConfig::MagnetTable);

    int ComSel1 = 0;  // index in PortNames()
    int ComSel2 = 0;
    std::string LineeSel1;
    std::string UsciteSel2;
    std::string NumTazze1;
    bool SpeedButton1 = false;  // the encoder turns right-handed
    std::string rittara;
    int tiptara = 0;  // index in TareTypeNames()
    std::string PesMin;
    bool SensCatena = false;
    std::array<std::string, kLineCount> Kappa;
    std::array<std::string, kLineCount> Ini;
    std::array<std::string, kLineCount> Fin;
    std::string FaseZero;
    int TipoAttivMagn1 = 0;  // index in ActivationNames()
    std::string Apertura;
    std::string DurataMagn;
    std::array<std::string, kExitCount> Dist;
    // Only printed: the magnet regulation of each exit and line.
    MagnetRegulation Magnets{};
    // The device each entry of the port lists stands for; empty for "non abilitata".
    std::array<std::string, kPortListSize> PortDevices;

    static const std::array<std::string, kPortListSize>& PortNames();
    static const std::array<std::string, kTareTypeCount>& TareTypeNames();
    static const std::array<std::string, 2>& ActivationNames();

    std::string Caption() const override { return "Installazione"; }
    // Texts go to their fields as typed ("Dist" keeps two characters, "DurataMagn" only
    // digits); the lists take one of their entries, the check box "si"/"no" or "1"/"0".
    bool Type(std::string_view component, std::string_view text) override;
    // "Button1" ("Salva") confirms, "Button2" ("Stampa") prints, "SpeedButton1" switches the
    // encoder's side; the two buttons may also be named by their captions.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Fill(const MachineConfig& config);
    void ShowPortDevices(const PlatformSettings& platform);
    void TakeBack(MachineConfig& config) const;
    // "COM1 (/dev/ttyS0)": the entry with its device, for a tooltip beside the list.
    std::string PortDescription(int index) const;

    // What "Stampa" does; set by whoever owns the printer.
    void SetPrint(std::function<void()> print) { print_ = std::move(print); }

private:
    std::string* TextField(std::string_view component);
    std::function<void()> print_;
};

}  // namespace ortavel
