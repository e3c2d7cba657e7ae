#include "access/menu_levels.h"

namespace ortavel {

namespace {

bool UnderServizio(MenuItem item)
{
    for (std::optional<MenuItem> parent = MenuItemSpecOf(item).Parent; parent;
         parent = MenuItemSpecOf(*parent).Parent) {
        if (*parent == MenuItem::Servizio) {
            return true;
        }
    }
    return false;
}

}  // namespace

UserLevel RequiredLevel(MenuItem item)
{
    using enum MenuItem;
    switch (item) {
        case ProgrammiCancella:
        case BolleCancella:
        case BolleAzzeramento:
        case BolleSalvaSuFloppy:
        case LavorazioneAzzeramentoContabile:
        case LavorazioneAzzeramentoLavoro:
        case InstallazioneSalvaSuFloppy:
        case InstallazioneRipristinaDaFloppy:
            return UserLevel::Capoturno;
        // Acknowledging alarms is the operator's duty, and logging in, out and consenting to
        // remote assistance must be open to whoever stands at the machine.
        case ServizioAllarmi:
        case ServizioAccedi:
        case ServizioEsciUtente:
        case ServizioAssistenzaRemota:
            return UserLevel::Operatore;
        default:
            break;
    }
    // A submenu does nothing by itself: its entries carry the levels, so the operator still
    // sees them and is asked for a PIN when picking one.
    if (HasChildren(item)) {
        return UserLevel::Operatore;
    }
    return UnderServizio(item) ? UserLevel::Tecnico : UserLevel::Operatore;
}

}  // namespace ortavel
