// "Eventi": the program's events over a day, a week, a month or a range of days, of one kind or
// all, from a minimum severity, holding a text; newest first, alarms in red and warnings in
// amber, and the CSV of what is shown.
//
// The queries run through a BackgroundQuery on the lot database's file, so the window never
// waits; what is asked meanwhile waits for the query running, the latest request replacing an
// earlier one.
#pragma once

#include <QColor>
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "lotdb/event_store.h"
#include "lotdb/history_period.h"
#include "lotdb/ui/background_query.h"
#include "platform/local_time.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace ortavel {

class EntryGate;
class EventTableModel;
class SqliteDatabase;

class EventView : public QDialog, private QueryFailures {
public:
    // `today` gives the day the view opens on.
    EventView(SqliteDatabase& db, EntryGate& gate, WallClock today, QWidget* parent = nullptr);
    ~EventView() override;

    // Reads the events again with the period and the filters as they are set.
    void Refresh();
    // True while a query runs.
    bool Busy() const;
    // What "Esporta CSV…" does once the file is chosen.
    void ExportCsv(const QString& file);

private:
    QWidget* MakeFilters(EntryGate& gate);
    EventFilter Filter() const;
    void ShowEvents(const EventFilter& filter, std::vector<StoredEvent> events);
    void QueryFailed(const std::string& error) override;
    void ChooseCsvFile();

    BackgroundQuery* query_;
    EventTableModel* model_;
    QComboBox* period_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* until_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* severity_ = nullptr;
    QLineEdit* text_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* count_ = nullptr;
    EventFilter shown_;  // the filter of the events in the table
};

// The background of an event's row: red for alarms, amber for warnings, none for the rest.
std::optional<QColor> SeverityColour(EventSeverity severity);

}  // namespace ortavel
