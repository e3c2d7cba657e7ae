// The lot database as the operator reads it: "Stor&ico" and "&Eventi" from the menu, and the
// console's "storico" and "eventi". Each reads the database as it stands; one that could not be
// opened has nothing to show, and says so.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lotdb/event_journal.h"
#include "lotdb/event_store.h"
#include "operator/menu_operations.h"
#include "operator/ui_port.h"
#include "platform/local_time.h"
#include "workstation/lot_database_service.h"

namespace ortavel {

class DatabaseViews {
public:
    DatabaseViews(LotDatabaseService& lotDatabase, EventJournal& events, Ui& ui, WallClock clock);

    void RegisterMenus(MenuOperations& menus);
    // The console's "storico": the lots closed from the first day to the last ("YYYY-MM-DD")
    // as CSV into the file.
    void WriteHistory(const std::string& firstDay, const std::string& lastDay,
                      const std::filesystem::path& file);
    // The console's "eventi": the chosen events, newest first; none, said to the operator,
    // when the database cannot give them.
    std::vector<StoredEvent> ReadEvents(const EventFilter& filter);

private:
    void ShowHistory();
    void ShowEvents();

    LotDatabaseService& lotDatabase_;
    EventJournal& events_;
    Ui& ui_;
    WallClock clock_;
};

}  // namespace ortavel
