#include "colour/ui/status_dialog_parts.h"

#include "colour/colour_records.h"

namespace ortavel {

QLabel* PlainLabel(const char* utf8)
{
    auto* label = new QLabel(QString::fromUtf8(utf8));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QGridLayout* LinesGrid(int columnsPerLine)
{
    constexpr int kColumnSpacing = 16;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kColumnSpacing);
    for (int line = 1; line <= kColourLines; ++line) {
        auto* heading = new QLabel(QStringLiteral("Linea %1").arg(line));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, 1 + (line - 1) * columnsPerLine, 1, columnsPerLine);
    }
    return grid;
}

StatusForm::StatusForm(QWidget* parent) : form_(new QFormLayout(parent))
{
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
}

void StatusForm::Row(const char* label, QWidget* field)
{
    form_->addRow(PlainLabel(label), field);
}

}  // namespace ortavel
