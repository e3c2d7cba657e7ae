// The list views' tables: read-only rows of text the operator selects one at a time, one
// column taking the width the others leave, and the buttons beside them that Enter never
// presses (a list acts only on a click).
#pragma once

#include <QString>
#include <span>

class QPushButton;
class QTableWidget;

namespace ortavel {

QTableWidget* NewRowTable(const QString& name, std::span<const char* const> headings,
                          int stretchColumn);

QPushButton* NewListButton(const char* caption, const QString& name);

}  // namespace ortavel
