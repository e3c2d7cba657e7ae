// The main window's menu: every subsystem registers the entries it serves, and a chosen entry
// runs there. The window only forwards the operator's choice.
#include "workstation/workstation.h"

#include "base/text.h"
#include "lotdb/database_view_model.h"
#include "lotdb/history_csv.h"
#include "lotdb/lot_history.h"
#include "supervision/menu_gate.h"

namespace ortavel {

namespace {

// UTF-8 here, Windows-1252 on their way to the operator.
constexpr std::string_view kNoLotDatabase =
    "Database dei lotti non disponibile: lo storico non si può mostrare.";
constexpr std::string_view kNoEventDatabase =
    "Database dei lotti non disponibile: gli eventi non si possono mostrare.";

}  // namespace

void Workstation::RegisterMenus()
{
    programs_.RegisterMenus(menus_);
    reports_.RegisterMenus(menus_);
    programLoading_.RegisterMenus(menus_);
    loop_.RegisterMenus(menus_);
    notes_.RegisterMenus(menus_);
    weighingTests_.RegisterMenus(menus_);
    serviceChecks_.RegisterMenus(menus_);
    installation_.RegisterMenus(menus_);
    magnetRegulation_.RegisterMenus(menus_);
    colourVideo_.RegisterMenus(menus_);
    colourStatus_.RegisterMenus(menus_);
    menus_.Add(MenuItem::BolleStorico, [this] { ShowHistory(); });
    menus_.Add(MenuItem::ServizioEventi, [this] { ShowEvents(); });
    menus_.Add(MenuItem::ServizioAllarmi, [this] { alarms_.ShowList(); });
    menus_.Add(MenuItem::ServizioAssistenzaRemota, [this] { ToggleRemoteAssistance(); });
    menus_.Add(MenuItem::FineFine, [this] { FineClick(); });
    RegisterAccessMenus();
    // Entries some subsystem serves are available.
    for (const MenuItemSpec& entry : MainMenuItems()) {
        if (!HasChildren(entry.Item)) {
            mainWindow_.Menu.SetAvailable(entry.Item, menus_.Serves(entry.Item));
        }
    }
}

// The history reads the database as it stands; one that could not be opened has nothing to show.
void Workstation::ShowHistory()
{
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        Inform(MessageKind::Error, Utf8ToCp1252(kNoLotDatabase));
        return;
    }
    HistoryViewModel view(database->Sqlite(), setup_.Clock());
    ui_.RunModalView(view);
}

// The events recorded a moment ago are written first, so that the view shows them too.
void Workstation::ShowEvents()
{
    events_.Flush();
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        Inform(MessageKind::Error, Utf8ToCp1252(kNoEventDatabase));
        return;
    }
    EventViewModel view(database->Sqlite(), setup_.Clock());
    ui_.RunModalView(view);
}

std::vector<StoredEvent> Workstation::ReadEvents(const EventFilter& filter)
{
    events_.Flush();
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        Inform(MessageKind::Error, Utf8ToCp1252(kNoEventDatabase));
        return {};
    }
    try {
        return QueryEvents(database->Sqlite(), filter);
    } catch (const std::exception& error) {
        Inform(MessageKind::Error, Utf8ToCp1252(error.what()));
        return {};
    }
}

void Workstation::WriteHistory(const std::string& firstDay, const std::string& lastDay,
                               const std::filesystem::path& file)
{
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        Inform(MessageKind::Error, Utf8ToCp1252(kNoLotDatabase));
        return;
    }
    try {
        HistoryFilter filter;
        filter.FirstDay = firstDay;
        filter.LastDay = lastDay;
        const History history = ReadHistory(database->Sqlite(), filter);
        WriteHistoryCsv(file, history.Lots);
        Inform(MessageKind::Information,
               Utf8ToCp1252("Storico: " + std::to_string(history.Lots.size()) +
                            " partite scritte in " + file.string()));
    } catch (const std::exception& error) {
        Inform(MessageKind::Error, Utf8ToCp1252(error.what()));
    }
}

}  // namespace ortavel
