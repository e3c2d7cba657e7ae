// The list views' tables: read-only rows of text the operator selects one at a time, one
// column taking the width the others leave, and the buttons beside them that Enter never
// presses (a list acts only on a click).
#pragma once

#include <QString>
#include <initializer_list>
#include <span>

class QDialog;
class QPushButton;
class QTableWidget;

namespace ortavel {

QTableWidget* NewRowTable(const QString& name, std::span<const char* const> headings,
                          int stretchColumn);

QPushButton* NewListButton(const char* caption, const QString& name);

// The list dialog's layout: the table over the whole width, under it the actions at the left
// and "Chiudi" at the right, which closes the dialog.
void LayOutList(QDialog& dialog, QTableWidget* table, std::initializer_list<QPushButton*> actions);

}  // namespace ortavel
