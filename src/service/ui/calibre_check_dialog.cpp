/*
 * Builds the calibre-check dialog: shown values with steppers for calibre, exit and piece count,
 * the weight, and "Inizia". Only the exit field is kept, so that each redraw can recolour it from
 * the model.
 */
#include "service/ui/calibre_check_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ortavel {

TContrCal::TContrCal(CalibreCheckModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ContrCal", parent), model_(model)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Calibro")), 0, 0);
    grid->addWidget(Shown("Num_Cal"), 0, 1);
    grid->addWidget(Stepper("Num_Cal", model.Calibre), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Peso")), 0, 3);
    grid->addWidget(Shown("Peso"), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Uscita")), 1, 0);
    // Kept for RedrawControls, which recolours it.
    exit_ = Shown("Num_Usc");
    grid->addWidget(exit_, 1, 1);
    grid->addWidget(Stepper("Num_Usc", model.Exit), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Numero Pezzi")), 2, 0);
    grid->addWidget(Shown("Num_Pezzi"), 2, 1);
    grid->addWidget(Stepper("Num_Pezzi", model.Pieces), 2, 2);
    grid->addWidget(Button("Inizia", QStringLiteral("Inizia")), 3, 0, 1, 5);
    Redraw();
}

void TContrCal::RedrawControls()
{
    QPalette colours = exit_->palette();
    const bool used = model_.ExitUsed();
    // An exit in use shows white on red, a free one black on white. The closing Redraw in the
    // constructor sets the first colours.
    colours.setColor(QPalette::Base, used ? Qt::red : Qt::white);
    colours.setColor(QPalette::Text, used ? Qt::white : Qt::black);
    exit_->setPalette(colours);
}

}  // namespace ortavel
