/*
 * Shows TareTableModel's StringGrid1 in a read-only table with a cup column and one column per
 * line, above the "Rinfresca" button. RedrawControls copies every cell from the model on each
 * redraw.
 */
#include "service/ui/tare_table_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "operator/ui/qt_text.h"

namespace ortavel {

Ttabtara::Ttabtara(TareTableModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "tabtara", parent), model_(model)
{
    // One column for the cup and one for each line, matching TareRow. There are no rows until the
    // first redraw.
    grid_ = new QTableWidget(0, 1 + kTareTableLines);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    QStringList headings{QStringLiteral("Tazza")};
    for (int line = 1; line <= kTareTableLines; ++line) {
        headings << QStringLiteral("Linea %1").arg(line);
    }
    grid_->setHorizontalHeaderLabels(headings);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setMinimumSize(420, 480);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(Button("Rinfresca", QStringLiteral("Rinfresca")));
    Redraw();
}

void Ttabtara::RedrawControls()
{
    const auto& rows = model_.StringGrid1;
    // The row count follows the model, so the table grows or shrinks after Open with a different
    // cup count.
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const QString text = ToQString(rows[row][column]);
            const int r = static_cast<int>(row);
            const int c = static_cast<int>(column);
            // Existing items are reused and only get new text. Items are created, and centred,
            // only for cells not yet filled, so repeated redraws of a large grid do not rebuild
            // it.
            if (auto* cell = grid_->item(r, c)) {
                cell->setText(text);
            } else {
                cell = new QTableWidgetItem(text);
                cell->setTextAlignment(Qt::AlignCenter);
                grid_->setItem(r, c, cell);
            }
        }
    }
}

}  // namespace ortavel
