/*
 * Builds the dialog that shows InternalInformationModel's link status, connected and hold-off
 * values as read-only rows with an OK button. It also registers a factory so the view registry can
 * open this dialog for that model.
 */
#include "colour/ui/internal_information_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

// The link status reaches 512 plus the configured steps.
constexpr int kNumberCharacters = 4;

}  // namespace

Tinfoint::Tinfoint(InternalInformationModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "infoint", parent)
{
    // The form is created on the dialog, so the dialog ends up owning the layout and every row
    // widget added below.
    auto* form = new QFormLayout(this);
    form->addRow(ToQString(InternalInformationModel::kLinkStatusCaption),
                 Shown("LinkStatus", kNumberCharacters));
    form->addRow(ToQString(InternalInformationModel::kConnectedCaption),
                 Shown("Connected", kNumberCharacters));
    form->addRow(ToQString(InternalInformationModel::kHoldOffCaption),
                 Shown("HoldOff", kNumberCharacters));
    form->addRow(Button("OK", QStringLiteral("OK")));
    // Redraw runs only after every row exists, so the first fill reaches all three fields.
    Redraw();
}

void RegisterInternalInformationView(ViewRegistry& views)
{
    // The registry calls this factory with the model instance to show, and the new dialog passes
    // to the caller through the unique_ptr.
    views.Register<InternalInformationModel>([](InternalInformationModel& model, EntryGate& gate,
                                                QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<Tinfoint>(model, gate, parent);
    });
}

}  // namespace ortavel
