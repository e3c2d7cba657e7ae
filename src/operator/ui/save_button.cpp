/*
 * Makes the "Salva" button that accepts its dialog, and a row that holds it.
 */
#include "operator/ui/save_button.h"

namespace ortavel {

QPushButton* MakeSaveButton(QDialog& dialog, const QString& objectName)
{
    auto* save = new QPushButton(QStringLiteral("Salva"));
    save->setObjectName(objectName);
    save->setAutoDefault(false);
    QObject::connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
    return save;
}

QHBoxLayout* SaveButtonRow(QDialog& dialog, const QString& objectName)
{
    auto* row = new QHBoxLayout;
    // The stretch before the button pushes it to the right edge.
    row->addStretch();
    row->addWidget(MakeSaveButton(dialog, objectName));
    return row;
}

}  // namespace ortavel
