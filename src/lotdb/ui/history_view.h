// "Storico": the lots closed over a day, a week, a month or a range of days, filtered by
// producer, program or bin code; a table of them with their totals, charts of the kilograms
// per day, per calibre and per hour of a day, the CSV export and the printout.
//
// The queries run in a worker thread on a connection of their own to the lot database's file,
// so the window never waits for a long period. The hourly chart follows the lot selected in
// the table (at first the latest lot).
#pragma once

#include <QDialog>
#include <string>

#include "lotdb/history_period.h"
#include "lotdb/lot_history.h"
#include "platform/local_time.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QTableView;

namespace ortavel {

class EntryGate;
class HistoryChart;
class HistoryReader;
class HistoryTableModel;
class SqliteDatabase;

class HistoryView : public QDialog {
public:
    // `today` gives the day the view opens on.
    HistoryView(SqliteDatabase& db, EntryGate& gate, WallClock today, QWidget* parent = nullptr);
    ~HistoryView() override;

    // Reads the lots again with the period and the filters as they are set.
    void Refresh();
    // True while a query runs.
    bool Busy() const;

    // What "Esporta CSV..." and "Stampa..." do once the file or the printer is chosen.
    void ExportCsv(const QString& file);
    void Print(QPrinter& printer) const;

private:
    QWidget* MakeFilters(EntryGate& gate);
    QWidget* MakeCharts();
    void PeriodChanged();
    HistoryFilter Filter() const;
    void ShowAnswer();
    void ShowTotals(const History& history);
    void DrawCharts(const History& history);
    void DrawHourly();
    void SelectionChanged();
    void ChooseCsvFile();
    void ChoosePrinter();

    HistoryReader* reader_;
    HistoryTableModel* model_;
    QComboBox* period_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* until_ = nullptr;
    QLineEdit* producer_ = nullptr;
    QSpinBox* program_ = nullptr;
    QLineEdit* binCode_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* totals_ = nullptr;
    HistoryChart* perDay_ = nullptr;
    HistoryChart* calibres_ = nullptr;
    HistoryChart* hourly_ = nullptr;
    DayRange shownDays_;  // the period of the lots shown
    History shown_;       // their totals (the lots are the table's)
};

}  // namespace ortavel
