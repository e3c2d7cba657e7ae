/*
 * Builds the parts of the list dialogs. NewRowTable makes a read-only table whose rows are
 * selected whole, one at a time. NewListButton makes buttons that Enter never presses. LayOutList
 * puts the table over a row of those buttons that ends in "Chiudi", which rejects the dialog.
 */
#include "operator/ui/row_table.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ortavel {

QTableWidget* NewRowTable(const QString& name, std::span<const char* const> headings,
                          int stretchColumn)
{
    // The table starts with no rows and has one column per heading, so three headings give three
    // columns.
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()));
    table->setObjectName(name);
    QStringList labels;
    for (const char* heading : headings) {
        labels << QString::fromUtf8(heading);
    }
    table->setHorizontalHeaderLabels(labels);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This is set after the blanket ResizeToContents, so this one column alone takes the width the
    // others leave; stretchColumn must index one of the headings.
    table->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    return table;
}

QPushButton* NewListButton(const char* caption, const QString& name)
{
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void LayOutList(QDialog& dialog, QTableWidget* table, std::initializer_list<QPushButton*> actions)
{
    QPushButton* close = NewListButton("Chiudi", QStringLiteral("Chiudi"));
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* action : actions) {
        buttons->addWidget(action);
    }
    // The stretch pushes "Chiudi" to the right edge, away from the actions.
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
}

}  // namespace ortavel
