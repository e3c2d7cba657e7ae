/*
 * Builds the encoder status dialog: read-only fields for the unit's encoder status, then edit
 * fields for the four encoder settings, and "Modifica" at the bottom right. Each widget comes from
 * the TestDialog helpers under its component name, so Redraw fills them from the model.
 */
#include "colour/ui/encoder_status_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "colour/ui/status_dialog_parts.h"

namespace ortavel {

TColEncStatus::TColEncStatus(EncoderStatusModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ColEncStatus", parent)
{
    auto* status = new QGroupBox(QStringLiteral("Stato"));
    StatusForm shown(status);
    shown.Row("Configurato? =", Shown("sts_Configured"));
    shown.Row("Stato Syncron. =", Shown("Sts_sync"));
    shown.Row("Passi x Tazza =", Shown("sts_npassi"));
    shown.Row("Passo Tazza  =", Shown("sts_passo"));
    shown.Row("Passo Assol.  =", Shown("sts_pass_ass"));
    shown.Row("Numero Tazza=", Shown("num_tazza"));

    auto* settings = new QGroupBox(QStringLiteral("Impostazioni"));
    StatusForm typed(settings);
    typed.Row("Ritardo Zero   Encoder =", Entry("Rit_zero"));
    typed.Row("Numero Passi Encoder =", Entry("PassiEncoder"));
    typed.Row("Numero Tazze Encoder =", Entry("TazzeEncoder"));
    typed.Row("Distanza Celle Carico    =", Entry("Delay_celle"));

    auto* buttons = new QHBoxLayout;
    // The stretch pushes "Modifica" to the right edge.
    buttons->addStretch();
    buttons->addWidget(Button("Modifica", QStringLiteral("Modifica")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(settings);
    layout->addLayout(buttons);
    // Redrawing once the widgets exist makes every field show the model's values as soon as the
    // dialog opens.
    Redraw();
}

}  // namespace ortavel
