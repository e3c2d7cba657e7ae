/*
 * Builds a form with one line entry per lot header component, in the order of
 * kLotHeaderComponents, each named after its component and limited to its maximum length. Each
 * keystroke goes to the model's Edit together with the caret position, and the entry is then
 * rewritten from the text and caret the model kept. The buttons come from SaveButtonRow.
 */
#include "notes/ui/lot_header_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "operator/ui/fitting.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/save_button.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

TModDati::TModDati(LotHeaderModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model), gate_(gate)
{
    setObjectName(QStringLiteral("ModDati"));
    setWindowTitle(ToQString(model_.Caption()));

    auto* fields = new QFormLayout;
    for (const LotHeaderComponent& component : kLotHeaderComponents) {
        const std::string name(component.Name);
        // The entry starts with the model's current text for the component.
        auto* entry = new QLineEdit(ToQString(model_.Field(name).Text));
        entry->setObjectName(ToQString(name));
        entry->setMaxLength(static_cast<int>(component.MaxLength));
        // The width fits the longest text the component takes, so a short field does not stretch
        // across the form.
        FitToCharacters(*entry, static_cast<int>(component.MaxLength));
        // The model cuts a text that is one character too long; the entry shows the cut.
        ConnectEdit(gate_, entry, &QLineEdit::textEdited, this,
                    [this, entry, name](const QString& text) {
                        model_.Edit(name, FromQString(text),
                                    static_cast<std::size_t>(entry->cursorPosition()));
                        // Read after Edit, so it holds what the model made of the keystroke, not
                        // what was typed.
                        const FieldText& kept = model_.Field(name);
                        entry->setText(ToQString(kept.Text));
                        // The caret is set after setText, since setText moves it to the end; the
                        // operator keeps typing where the model left the caret.
                        entry->setCursorPosition(static_cast<int>(kept.Caret));
                    });
        fields->addRow(ToQString(component.Caption), entry);
    }

    QHBoxLayout* buttons = SaveButtonRow(*this, QStringLiteral("Salva"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

}  // namespace ortavel
