/*
 * Holds the menu as one constant table, in the same order as the MenuItem enum, and answers every
 * query from it. Lookup by item is a direct index, while children and caption paths come from the
 * Parent links. A caption path is resolved by a recursive search. Compile-time checks tie the
 * table's length and order to the enum, so adding or moving an item means changing both. MenuModel
 * keeps two flags per item, and Reachable walks the Parent chain through them.
 */
#include "operator/main_menu.h"

#include <algorithm>

#include "base/text.h"

namespace ortavel {
namespace {

using enum MenuItem;

// One row per item, with each parent's row before its children's rows. Captions may repeat under
// different parents: "&Modifica", "&Stampa", "&Aiuto" and "&Fine" each appear more than once.
constexpr MenuItemSpec kItems[] = {
    {Programmi, std::nullopt, "&Programmi", "Programmi1"},
    {ProgrammiModifica, Programmi, "&Modifica", "ModificaProgramma1"},
    {ProgrammiNuovo, Programmi, "&Nuovo", "NuovoProgramma1"},
    {ProgrammiCopia, Programmi, "Co&pia", "CopiaProgramma1"},
    {ProgrammiCancella, Programmi, "&Cancella", "CancellaProgramma1"},
    {ProgrammiStampa, Programmi, "&Stampa", "StampaProgramma1"},

    {Bolle, std::nullopt, "&Bolle", "Bolle1"},
    {BolleModifica, Bolle, "&Modifica", "ModificaBolla1"},
    {BolleNuova, Bolle, "&Nuova", "NuovaBolla1"},
    {BolleCancella, Bolle, "&Cancella", "CancellaBolla1"},
    {BolleStampa, Bolle, "&Stampa", "StampaBolla1"},
    {BolleSalvaSuFloppy, Bolle, "Salva su &Floppy", "SalvaBolleFloppy1"},
    {BolleAzzeramento, Bolle, "&Azzeramento Bolle", "AzzeramentoBolle1"},
    {BolleExport, Bolle, "export bolle", "ExportBolle1"},
    {BolleOpzioniArchivio, Bolle, "&Opzioni Archivio", "OpzioniArchivio1"},
    {BolleStorico, Bolle, "S&torico", "Storico1"},

    {Lavorazione, std::nullopt, "&Lavorazione", "Lavorazione1"},
    {LavorazioneProgrammaLavoro, Lavorazione, "Programma &Lavoro", "ProgrammaLavoro1"},
    {LavorazioneProgrammaContabile, Lavorazione, "&Programma Contabile", "ProgrammaContabile1"},
    {LavorazioneRiprendeBolla, Lavorazione, "&Riprende Bolla", "RiprendeBolla1"},
    {LavorazioneModificaPU, Lavorazione, "&Modifica P/U", "ModificaPU1"},
    {LavorazioneAzzeramentoContabile, Lavorazione, "&Azzeramento Contabile",
     "AzzeramentoContabile1"},
    {LavorazioneAzzeramentoLavoro, Lavorazione, "A&zzeramento Lavoro", "AzzeramentoLavoro1"},
    {LavorazioneTotali, Lavorazione, "&Totali", "Totali1"},
    {LavorazioneFinePartita, Lavorazione, "&Fine Partita", "FinePartita1"},
    {LavorazioneCosti, Lavorazione, "C&osti", "CostiLavorazione1"},
    {LavorazioneDati, Lavorazione, "&Dati", "Dati1"},
    {LavorazioneStampa, Lavorazione, "&Stampa", "StampaLavorazione1"},
    {LavorazioneControllo, Lavorazione, "&Controllo", "Controllo1"},

    {Servizio, std::nullopt, "&Servizio", "Servizio1"},
    {AssistenzaPeso, Servizio, "&Assistenza Peso", "AssistenzaPeso1"},
    {AssistenzaPesoCalibrazione, AssistenzaPeso, "&Calibrazione", "Calibrazione1"},
    {AssistenzaPesoMemorizzato, AssistenzaPeso, "&Memorizzato", "Memorizzato1"},
    {AssistenzaPesoTestMagneti, AssistenzaPeso, "&Test Magneti", "TestMagneti1"},
    {AssistenzaPesoEncoder, AssistenzaPeso, "&Encoder", "Encoder1"},
    {AssistenzaPesoControlloTazze, AssistenzaPeso, "Co&ntrollo Tazze", "ControlloTazze1"},
    {AssistenzaPesoControlloCelle, AssistenzaPeso, "Controllo CE&LLE", "ControlloCelle1"},
    {AssistenzaPesoOscilloscopio, AssistenzaPeso, "&Oscilloscopio", "Oscilloscopio1"},
    {AssistenzaPesoResetCentralina, AssistenzaPeso, "&Reset Centralina", "ResetCentralina1"},
    {AssistenzaPesoTabellaTara, AssistenzaPeso, "Ta&bella Tara", "TabellaTara1"},
    {AssistenzaPesoControlloRemoto, AssistenzaPeso, "Co&ntrollo Remoto", "ControlloRemoto1"},
    {AssistenzaColore, Servizio, "Assistenza &Colore", "AssistenzaColore1"},
    {AssistenzaColoreStatoEncoder, AssistenzaColore, "Stato Encoder", "StatoEncoder1"},
    {AssistenzaColoreStatoVideo, AssistenzaColore, "Stato Video", "StatoVideo1"},
    {AssistenzaColoreStatoColore, AssistenzaColore, "Stato Colore", "StatoColore1"},
    {AssistenzaColoreDatiMemorizzati, AssistenzaColore, "Dati Memoriz.", "DatiMemorizzati1"},
    {AssistenzaColoreVideoDiretto, AssistenzaColore, "Video Diretto", "VideoDiretto1"},
    {AssistenzaColoreVideoSincronizzato, AssistenzaColore, "Video Syncronizzato",
     "VideoSyncronizzato1"},
    {Installazione, Servizio, "&Installazione", "Installazione1"},
    {InstallazioneCalibratrice, Installazione, "&Calibratrice", "Calibratrice1"},
    {InstallazioneRegolazioneMagneti, Installazione, "Regolazione &magneti", "RegolazioneMagneti1"},
    {InstallazioneProgramma, Installazione, "&Programma", "ParametriProgramma1"},
    {InstallazioneAzienda, Installazione, "&Azienda", "Azienda1"},
    {InstallazioneCosti, Installazione, "C&osti", "CostiInstallazione1"},
    {InstallazioneSalvaSuFloppy, Installazione, "&Salva su Floppy", "SalvaSetupFloppy1"},
    {InstallazioneRipristinaDaFloppy, Installazione, "&Ripristina da Floppy", "RipristinaFloppy1"},
    {ServizioEventi, Servizio, "&Eventi", "Eventi1"},
    {ServizioAllarmi, Servizio, "A&llarmi", "Allarmi1"},
    {ServizioUtenti, Servizio, "&Utenti", "Utenti1"},
    {ServizioAccedi, Servizio, "Acce&di", "Accedi1"},
    {ServizioEsciUtente, Servizio, "Esci ute&nte", "EsciUtente1"},
    {ServizioAssistenzaRemota, Servizio, "Assistenza &remota", "AssistenzaRemota1"},

    {Aiuto, std::nullopt, "&Aiuto", "Aiuto1"},
    {AiutoAiuto, Aiuto, "&Aiuto", "AiutoAiuto1"},
    {AiutoInformazioni, Aiuto, "&Informazioni", "Informazioni1"},

    {Fine, std::nullopt, "&Fine", "Fine1"},
    {FineFine, Fine, "&Fine", "FineFine1"},
};

static_assert(std::size(kItems) == kMenuItemCount);

// Evaluated at compile time. Row N must hold the item whose enum value is N, or MenuItemSpecOf
// would return another item's row.
constexpr bool TableFollowsEnumOrder()
{
    for (std::size_t index = 0; index < std::size(kItems); ++index) {
        if (static_cast<std::size_t>(kItems[index].Item) != index) {
            return false;
        }
    }
    return true;
}
static_assert(TableFollowsEnumOrder(), "MenuItemSpecOf indexes the table by the enum");

// Both sides lose their "&" marks before comparing, so "&Bolle" and "Bolle" compare equal.
bool SameCaption(std::string_view caption, std::string_view wanted)
{
    return EqualsIgnoreCase(WithoutAccelerator(caption), WithoutAccelerator(wanted));
}

// Only rows whose Parent is parent are searched. The first caption of the path is tried up to each
// "/" and then as the whole remainder, recursing below each match. A match whose rest finds
// nothing is not final: the search goes on with longer heads and later rows. Example: below
// Lavorazione, "Modifica P/U" first tries "Modifica P" (no row), then the whole text, which
// matches LavorazioneModificaPU. An empty path, or one ending in "/", finds nothing, since no
// caption is empty.
std::optional<MenuItem> FindBelow(std::optional<MenuItem> parent, std::string_view path)
{
    for (const MenuItemSpec& entry : kItems) {
        if (entry.Parent != parent) {
            continue;
        }
        // Try every length of the first caption so that captions holding "/" match whole.
        for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
            const std::string_view head = path.substr(0, end);
            if (SameCaption(entry.Caption, head)) {
                if (end == std::string_view::npos) {
                    return entry.Item;
                }
                if (auto found = FindBelow(entry.Item, path.substr(end + 1))) {
                    return found;
                }
            }
            // The whole remainder was the last head. Without this break, end + 1 would wrap to 0
            // and the loop would start over.
            if (end == std::string_view::npos) {
                break;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const MenuItemSpec> MainMenuItems()
{
    return kItems;
}

// A direct index, valid because the compile-time check keeps row N for item N.
const MenuItemSpec& MenuItemSpecOf(MenuItem item)
{
    return kItems[static_cast<std::size_t>(item)];
}

// A linear scan of the whole table. The bar's menus and submenus such as AssistenzaPeso answer
// true.
bool HasChildren(MenuItem item)
{
    return std::any_of(std::begin(kItems), std::end(kItems),
                       [item](const MenuItemSpec& entry) { return entry.Parent == item; });
}

// Worked cases: "Co&pia" gives "Copia", "A&&B" gives "A&B", and a "&" ending the caption is kept,
// since nothing follows it.
std::string WithoutAccelerator(std::string_view caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t index = 0; index < caption.size(); ++index) {
        // "&&" stands for a literal "&".
        if (caption[index] == '&' && index + 1 < caption.size() && caption[index + 1] != '&') {
            continue;
        }
        // Here a "&" is followed by another one. Stepping to the second appends a single "&", and
        // that second one cannot mark the next letter.
        if (caption[index] == '&' && index + 1 < caption.size()) {
            ++index;
        }
        out += caption[index];
    }
    return out;
}

std::optional<MenuItem> FindMenuItem(std::string_view path)
{
    return FindBelow(std::nullopt, path);
}

// Recurses to the top of the menu, so AssistenzaPesoCalibrazione gives "&Servizio/&Assistenza
// Peso/&Calibrazione". FindMenuItem accepts this path back, since it ignores the marks.
std::string MenuPath(MenuItem item)
{
    const MenuItemSpec& entry = MenuItemSpecOf(item);
    if (!entry.Parent) {
        return std::string(entry.Caption);
    }
    return MenuPath(*entry.Parent) + "/" + std::string(entry.Caption);
}

// Both flags start true, so every item is enabled until SetAllowed or SetAvailable clears one.
MenuModel::MenuModel()
{
    allowed_.fill(true);
    available_.fill(true);
}

// Checks the item, then each Parent: AssistenzaPesoCalibrazione is reachable only when it,
// AssistenzaPeso and Servizio are all enabled.
bool MenuModel::Reachable(MenuItem item) const
{
    for (std::optional<MenuItem> current = item; current;
         current = MenuItemSpecOf(*current).Parent) {
        if (!Enabled(*current)) {
            return false;
        }
    }
    return true;
}

}  // namespace ortavel
