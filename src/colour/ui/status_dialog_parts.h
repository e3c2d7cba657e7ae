// What the colour status dialogs share: labels shown exactly as written, blanks included, and
// forms of such labels beside their fields.
#pragma once

#include <QFormLayout>
#include <QLabel>

namespace ortavel {

// A label whose text is never read as markup and keeps every blank.
QLabel* PlainLabel(const char* utf8);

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
