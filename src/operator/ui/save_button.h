// The "Salva" button of the program's dialogs: it accepts the dialog, and it is never the
// default button, because Enter in a field takes the field's value and must not save.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ortavel {

QPushButton* MakeSaveButton(QDialog& dialog, const QString& objectName);

// The button alone at the right of a row.
QHBoxLayout* SaveButtonRow(QDialog& dialog, const QString& objectName);

}  // namespace ortavel
