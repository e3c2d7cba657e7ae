// What the colour status dialogs share: labels shown exactly as written, blanks included, and
// forms of such labels beside their fields.
#pragma once

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

namespace ortavel {

// A label whose text is never read as markup and keeps every blank.
QLabel* PlainLabel(const char* utf8);

// A grid with a column of captions and, for each of the four lines, a "Linea n" heading over its
// columnsPerLine columns: line n's first column is 1 + (n - 1) × columnsPerLine. Rows from 1 are
// the caller's.
QGridLayout* LinesGrid(int columnsPerLine);

// A form whose rows are added with PlainLabel captions.
class StatusForm {
public:
    explicit StatusForm(QWidget* parent = nullptr);
    void Row(const char* label, QWidget* field);
    QFormLayout* Layout() const { return form_; }

private:
    QFormLayout* form_;
};

}  // namespace ortavel
