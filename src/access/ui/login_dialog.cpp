/*
 * Builds the Qt login dialog over a LoginViewModel. Typing copies each field into the model,
 * "Accedi" asks the model to log in, and Redraw copies the model's name, PIN and message back into
 * the widgets. The dialog accepts only when LogIn returns true. A refusal redraws instead, which
 * empties the PIN field because the model cleared it. Edits and the login click go through the
 * EntryGate helpers; Annulla rejects directly.
 */
#include "access/ui/login_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "access/login_view_model.h"
#include "access/user_store.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

constexpr int kMinimumWidth = 360;
// The longest PIN there is; the validator keeps out anything but digits.
constexpr int kMaxPinDigits = 8;

QLineEdit* Entry(std::string_view component)
{
    auto* entry = new QLineEdit;
    entry->setObjectName(ToQString(component));
    return entry;
}

}  // namespace

LoginDialog::LoginDialog(LoginViewModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("Accedi"));
    setWindowTitle(ToQString(model.Caption()));
    setMinimumWidth(kMinimumWidth);

    auto* layout = new QVBoxLayout(this);
    if (model.Needed()) {
        auto* needed = new QLabel(ToQString(LevelNeededText(*model.Needed())));
        needed->setObjectName(QStringLiteral("LivelloRichiesto"));
        needed->setWordWrap(true);
        layout->addWidget(needed);
    }

    name_ = Entry(kLoginUserComponent);
    // The name field takes no more characters than the user store's longest name.
    name_->setMaxLength(static_cast<int>(kMaxUserNameLength));
    pin_ = Entry(kLoginPinComponent);
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setMaxLength(kMaxPinDigits);
    // The PIN field is the validator's parent, so it owns the validator, and only digits can be
    // typed.
    pin_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pin_));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Utente"), name_);
    fields->addRow(QStringLiteral("PIN"), pin_);
    layout->addLayout(fields);

    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("Messaggio"));
    message_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    message_->setWordWrap(true);
    layout->addWidget(message_);

    auto* buttons = new QDialogButtonBox;
    QPushButton* logIn = buttons->addButton(QStringLiteral("Accedi"), QDialogButtonBox::AcceptRole);
    logIn->setObjectName(QStringLiteral("Accedi"));
    logIn->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Annulla"));
    layout->addWidget(buttons);

    // textEdited fires only on the user's own typing, not on setText, so Redraw writing the
    // model's values back does not loop into Type again.
    ConnectEdit(gate, name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.Type(kLoginUserComponent, FromQString(text));
    });
    ConnectEdit(gate, pin_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.Type(kLoginPinComponent, FromQString(text));
    });
    ConnectAction(gate, logIn, &QPushButton::clicked, this, [this](bool) {
        if (model_.LogIn()) {
            accept();
        } else {
            Redraw();
        }
    });
    // Annulla neither goes through the gate nor touches the model; the dialog just closes as
    // rejected.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the widgets and places the focus before the dialog is first shown.
    Redraw();
}

// The PIN field follows the model, which empties it after every try; a refusal leaves the
// cursor there for the next one.
void LoginDialog::Redraw()
{
    name_->setText(ToQString(model_.UserName()));
    pin_->setText(ToQString(model_.Pin()));
    message_->setText(ToQString(model_.Message()));
    // The red line takes no room until the model has a message to show.
    message_->setVisible(!model_.Message().empty());
    (model_.UserName().empty() ? name_ : pin_)->setFocus();
}

}  // namespace ortavel
