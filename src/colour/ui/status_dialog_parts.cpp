/*
 * Helpers that make plain-text labels and form layouts whose captions use them.
 */
#include "colour/ui/status_dialog_parts.h"

namespace ortavel {

QLabel* PlainLabel(const char* utf8)
{
    auto* label = new QLabel(QString::fromUtf8(utf8));
    label->setTextFormat(Qt::PlainText);
    return label;
}

StatusForm::StatusForm(QWidget* parent) : form_(new QFormLayout(parent))
{
    // Fields keep their size hint instead of stretching to the form's width.
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
}

void StatusForm::Row(const char* label, QWidget* field)
{
    form_->addRow(PlainLabel(label), field);
}

}  // namespace ortavel
