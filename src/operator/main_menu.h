// The main window's menu (MainMenu1): every menu, submenu and entry with its caption and
// accelerator, in display order. The Qt menu bar and the headless console are both built from
// this one table; the enabled state of each item lives in MenuModel.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ortavel {

enum class MenuItem {
    // "&Programmi"
    Programmi,
    ProgrammiModifica,
    ProgrammiNuovo,
    ProgrammiCopia,
    ProgrammiCancella,
    ProgrammiStampa,
    // "&Bolle"
    Bolle,
    BolleModifica,
    BolleNuova,
    BolleCancella,
    BolleStampa,
    BolleSalvaSuFloppy,
    BolleAzzeramento,
    BolleExport,
    BolleOpzioniArchivio,
    BolleStorico,
    // "&Lavorazione"
    Lavorazione,
    LavorazioneProgrammaLavoro,
    LavorazioneProgrammaContabile,
    LavorazioneRiprendeBolla,
    LavorazioneModificaPU,
    LavorazioneAzzeramentoContabile,
    LavorazioneAzzeramentoLavoro,
    LavorazioneTotali,
    LavorazioneFinePartita,
    LavorazioneCosti,
    LavorazioneDati,
    LavorazioneStampa,
    LavorazioneControllo,
    // "&Servizio"
    Servizio,
    AssistenzaPeso,
    AssistenzaPesoCalibrazione,
    AssistenzaPesoMemorizzato,
    AssistenzaPesoTestMagneti,
    AssistenzaPesoEncoder,
    AssistenzaPesoControlloTazze,
    AssistenzaPesoControlloCelle,
    AssistenzaPesoOscilloscopio,
    AssistenzaPesoResetCentralina,
    AssistenzaPesoTabellaTara,
    AssistenzaPesoControlloRemoto,
    AssistenzaColore,
    AssistenzaColoreStatoEncoder,
    AssistenzaColoreStatoVideo,
    AssistenzaColoreStatoColore,
    AssistenzaColoreDatiMemorizzati,
    AssistenzaColoreVideoDiretto,
    AssistenzaColoreVideoSincronizzato,
    Installazione,
    InstallazioneCalibratrice,
    InstallazioneRegolazioneMagneti,
    InstallazioneProgramma,
    InstallazioneAzienda,
    InstallazioneCosti,
    InstallazioneSalvaSuFloppy,
    InstallazioneRipristinaDaFloppy,
    ServizioEventi,
    ServizioAllarmi,
    ServizioUtenti,
    ServizioAccedi,
    ServizioEsciUtente,
    ServizioAssistenzaRemota,
    // "&Aiuto"
    Aiuto,
    AiutoAiuto,
    AiutoInformazioni,
    // "&Fine"
    Fine,
    FineFine,
};

constexpr std::size_t kMenuItemCount = static_cast<std::size_t>(MenuItem::FineFine) + 1;

struct MenuItemSpec {
    MenuItem Item;
    std::optional<MenuItem> Parent;  // none for the menus of the menu bar
    std::string_view Caption;        // with its "&" accelerator mark
    std::string_view ObjectName;     // the component name of the entry
};

// Every item in display order; a parent always comes before its children.
std::span<const MenuItemSpec> MainMenuItems();
const MenuItemSpec& MenuItemSpecOf(MenuItem item);
bool HasChildren(MenuItem item);

// The caption without its "&" marks.
std::string WithoutAccelerator(std::string_view caption);

// Finds the item named by a path of captions joined by "/" ("&Bolle/&Stampa" or
// "Bolle/Stampa"). Captions are matched whole, without regard to "&" or letter case, so a
// caption that holds a "/" itself ("&Modifica P/U") is found.
std::optional<MenuItem> FindMenuItem(std::string_view path);

// The full caption path of an item, "&" marks kept, joined by "/".
std::string MenuPath(MenuItem item);

// Two things decide whether the operator can use an item: whether its operation exists in
// this build (available), and whether the program's state allows it now (allowed: the unit
// is on, no delivery note is in use, the colour system runs). It is enabled when both hold.
class MenuModel {
public:
    MenuModel();
    bool Enabled(MenuItem item) const { return allowed_[Index(item)] && available_[Index(item)]; }
    bool Allowed(MenuItem item) const { return allowed_[Index(item)]; }
    void SetAllowed(MenuItem item, bool allowed) { allowed_[Index(item)] = allowed; }
    void SetAvailable(MenuItem item, bool available) { available_[Index(item)] = available; }
    // An entry the operator can reach: it and every menu above it are enabled.
    bool Reachable(MenuItem item) const;

private:
    static std::size_t Index(MenuItem item) { return static_cast<std::size_t>(item); }
    std::array<bool, kMenuItemCount> allowed_{};
    std::array<bool, kMenuItemCount> available_{};
};

}  // namespace ortavel
