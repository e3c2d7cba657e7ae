/*
 * Shows the alarm model's rows in a table and keeps the table and the model's selection in step.
 * Redraw rebuilds every row from the model, reselects the model's selected row and enables both
 * buttons only while rows exist. A row the operator picks goes to the model, except while Redraw
 * itself is changing the table. Both acknowledgements run through the entry gate and are followed
 * by a redraw.
 */
#include "supervision/ui/alarm_list_dialog.h"

#include <QBrush>
#include <QColor>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <array>
#include <cstddef>
#include <vector>

#include "operator/entry_gate.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/row_table.h"
#include "supervision/alarm_board.h"
#include "supervision/alarm_list_model.h"

namespace ortavel {

namespace {

constexpr std::array<const char*, 4> kHeadings{"Stato", "Allarme", "Attivato", "Rientrato"};
// Room for the six alarms and the table's heading without scrolling.
constexpr QSize kSize(820, 320);

// Active alarms in the banner's red, cleared ones in its grey.
QColor RowColour(const AlarmRow& row)
{
    // An empty ClearedAt marks an alarm still active, so the whole row goes red; any cleared time
    // turns it grey.
    return row.ClearedAt.empty() ? QColor(0xb0, 0x00, 0x00) : QColor(0x60, 0x60, 0x60);
}

}  // namespace

AlarmListDialog::AlarmListDialog(AlarmListModel& model, EntryGate& gate, QWidget* parent)
    : LiveDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("Allarmi"));
    setWindowTitle(ToQString(model.Caption()));

    table_ = NewRowTable(QStringLiteral("Elenco"), kHeadings, 1);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        // Redraw's own row count and selection changes also raise this signal; the flag keeps them
        // from being taken as the operator's choice.
        if (!redrawing_ && !rows.isEmpty()) {
            model_.Select(rows.first().row());
        }
    });

    acknowledge_ = NewListButton("Riconosci", QStringLiteral("Riconosci"));
    acknowledgeAll_ = NewListButton("Riconosci tutti", QStringLiteral("RiconosciTutti"));
    connect(acknowledge_, &QPushButton::clicked, this, [this, &gate] {
        gate.Run([this] { model_.AcknowledgeSelected(); });
        // The redraw runs whatever the gate did with the action, so the table shows the model's
        // state afterwards.
        Redraw();
    });
    connect(acknowledgeAll_, &QPushButton::clicked, this, [this, &gate] {
        gate.Run([this] { model_.AcknowledgeAll(); });
        Redraw();
    });
    LayOutList(*this, table_, {acknowledge_, acknowledgeAll_});
    resize(kSize);
    Redraw();
}

void AlarmListDialog::Redraw()
{
    redrawing_ = true;
    const std::vector<AlarmRow> rows = model_.Rows();
    // Each cell gets a new item below, and setItem hands it to the table, which disposes of the
    // item it replaces.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const AlarmRow& row = rows[index];
        const std::array<const std::string*, 4> cells{&row.State, &row.Text, &row.RaisedAt,
                                                      &row.ClearedAt};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(ToQString(*cells[column]));
            item->setForeground(QBrush(RowColour(row)));
            table_->setItem(static_cast<int>(index), static_cast<int>(column), item);
        }
    }
    // A negative selection means none, and then no row is selected here.
    if (const int selected = model_.Selected(); selected >= 0) {
        table_->selectRow(selected);
    }
    acknowledge_->setEnabled(!rows.empty());
    acknowledgeAll_->setEnabled(!rows.empty());
    redrawing_ = false;
}

void RegisterAlarmViews(ViewRegistry& views)
{
    views.RegisterDialog<AlarmListModel, AlarmListDialog>();
}

}  // namespace ortavel
