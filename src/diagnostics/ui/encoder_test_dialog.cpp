/*
 * Lays out the encoder test as one read-only column: the turn, the value and one field per error,
 * "Errore1" up to "Errore" kEncoderErrors, all filled from the model on each Redraw.
 */
#include "diagnostics/ui/encoder_test_dialog.h"

#include <QFormLayout>
#include <QLineEdit>

namespace ortavel {

TTestEncoder::TTestEncoder(EncoderTestModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "TestEncoder", parent)
{
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Giro"), Shown("NGiro"));
    form->addRow(QStringLiteral("Valore"), Shown("Valore"));
    for (int error = 1; error <= kEncoderErrors; ++error) {
        form->addRow(QStringLiteral("Errore %1").arg(error),
                     Shown("Errore" + std::to_string(error)));
    }
    Redraw();
}

}  // namespace ortavel
