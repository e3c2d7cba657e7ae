/*
 * Shows and exports what the lot database holds, for both the menu and the console. Every entry
 * asks the recorder for the database at the moment of the call and does not keep it. When the
 * recorder gives none, the operator gets an error message and nothing is shown or written. Texts
 * go to the operator in Windows-1252. Failures from queries or file writing become error messages
 * and are not thrown on. The event entries flush the journal before reading; the history entries
 * do not.
 */
#include "workstation/database_views.h"

#include <utility>

#include "base/text.h"
#include "lotdb/database_view_model.h"
#include "lotdb/history_csv.h"
#include "lotdb/lot_history.h"

namespace ortavel {

namespace {

// UTF-8 here, Windows-1252 on their way to the operator.
constexpr std::string_view kNoLotDatabase =
    "Database dei lotti non disponibile: lo storico non si può mostrare.";
constexpr std::string_view kNoEventDatabase =
    "Database dei lotti non disponibile: gli eventi non si possono mostrare.";

}  // namespace

DatabaseViews::DatabaseViews(LotDatabaseService& lotDatabase, EventJournal& events, Ui& ui,
                             WallClock clock)
    : lotDatabase_(lotDatabase), events_(events), ui_(ui), clock_(std::move(clock))
{
}

void DatabaseViews::RegisterMenus(MenuOperations& menus)
{
    // The handlers keep `this`, so these views must outlive the menus they are added to.
    menus.Add(MenuItem::BolleStorico, [this] { ShowHistory(); });
    menus.Add(MenuItem::ServizioEventi, [this] { ShowEvents(); });
}

void DatabaseViews::ShowHistory()
{
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        ui_.ShowMessage(MessageKind::Error, Utf8ToCp1252(kNoLotDatabase));
        return;
    }
    // The view is given the wall clock's reading at the moment it opens.
    HistoryViewModel view(database->Sqlite(), clock_());
    ui_.RunModalView(view);
}

// The events recorded a moment ago are written first, so that the view shows them too.
void DatabaseViews::ShowEvents()
{
    events_.Flush();
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        ui_.ShowMessage(MessageKind::Error, Utf8ToCp1252(kNoEventDatabase));
        return;
    }
    EventViewModel view(database->Sqlite(), clock_());
    ui_.RunModalView(view);
}

std::vector<StoredEvent> DatabaseViews::ReadEvents(const EventFilter& filter)
{
    // Flushed here as well, so the console's query also sees what was recorded a moment ago.
    events_.Flush();
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        ui_.ShowMessage(MessageKind::Error, Utf8ToCp1252(kNoEventDatabase));
        return {};
    }
    // A failed query leaves the caller with an empty list, just as a database that is not there
    // does. In both cases the operator has already been told.
    try {
        return QueryEvents(database->Sqlite(), filter);
    } catch (const std::exception& error) {
        ui_.ShowMessage(MessageKind::Error, Utf8ToCp1252(error.what()));
        return {};
    }
}

void DatabaseViews::WriteHistory(const std::string& firstDay, const std::string& lastDay,
                                 const std::filesystem::path& file)
{
    LotDatabase* database = lotDatabase_.Recorder().Database();
    if (database == nullptr) {
        ui_.ShowMessage(MessageKind::Error, Utf8ToCp1252(kNoLotDatabase));
        return;
    }
    try {
        HistoryFilter filter;
        // The days go in as given; the console has already turned them into "YYYY-MM-DD".
        filter.FirstDay = firstDay;
        filter.LastDay = lastDay;
        const History history = ReadHistory(database->Sqlite(), filter);
        WriteHistoryCsv(file, history.Lots);
        // The count is reported only when both the read and the CSV write succeeded.
        ui_.ShowMessage(MessageKind::Information,
                        Utf8ToCp1252("Storico: " + std::to_string(history.Lots.size()) +
                                     " partite scritte in " + file.string()));
    } catch (const std::exception& error) {
        ui_.ShowMessage(MessageKind::Error, Utf8ToCp1252(error.what()));
    }
}

}  // namespace ortavel
