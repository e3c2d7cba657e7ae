#include "diagnostics/ui/line_calibration_dialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace ortavel {

namespace {

constexpr std::array<const char*, 4> kCorrections{"+5gr", "+1gr", "-1gr", "-5gr"};

}  // namespace

TCalibrazione_Linee::TCalibrazione_Linee(LineCalibrationModel& model, EntryGate& gate,
                                         QWidget* parent)
    : TestDialog(model, gate, "Calibrazione_Linee", parent), model_(model)
{
    auto* sample = new QFormLayout;
    QLineEdit* sampleWeight = Entry("PesoCamp");
    sample->addRow(QStringLiteral("Peso campione"), sampleWeight);
    locked_.push_back(sampleWeight);

    QGridLayout* lines = LineGrid({{"Passaggi", "NPass"}, {"Peso", "Peso"}, {"K", "Kappa", true}});

    auto* corrections = new QHBoxLayout;
    for (const char* correction : kCorrections) {
        QPushButton* button = Button(correction, QString::fromLatin1(correction));
        corrections->addWidget(button);
        locked_.push_back(button);
    }

    busy_ = new QProgressBar;
    busy_->setObjectName(QStringLiteral("Animazione"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    // Hidden, it keeps its place: the buttons must not jump when a calibration starts.
    QSizePolicy keepsPlace = busy_->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    busy_->setSizePolicy(keepsPlace);

    auto* run = new QHBoxLayout;
    run->addWidget(Button("Inizia", QStringLiteral("Inizia")));
    run->addWidget(Button("Fine", QStringLiteral("Fine")));
    run->addWidget(busy_, 1);
    QPushButton* save = Button("Salva", QStringLiteral("Salva"));
    run->addWidget(save);
    locked_.push_back(save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sample);
    layout->addLayout(lines);
    layout->addLayout(corrections);
    layout->addLayout(run);
    // The K fields are the dialog's children once their grid is in its layout.
    for (int line = 1; line <= kTestLines; ++line) {
        locked_.push_back(findChild<QLineEdit*>(QStringLiteral("Kappa%1").arg(line)));
    }
    Redraw();
}

// The sample weight is locked too: the model keeps the one the calibration started with.
void TCalibrazione_Linee::RedrawControls()
{
    for (QWidget* widget : locked_) {
        widget->setEnabled(!model_.Running);
    }
    busy_->setVisible(model_.Running);
}

}  // namespace ortavel
