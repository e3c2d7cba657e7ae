/*
 * Builds a form with only the widgets the fields bitmask asks for, leaving the others null. On OK,
 * Fill copies whichever widgets exist into the UsersViewModel's setters. The level box offers the
 * three levels by their text, which the model receives back as text. The PIN is asked twice, and
 * both entries go to the model together, so the model is the one that compares them.
 */
#include "access/ui/user_form_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "access/user_level.h"
#include "access/user_store.h"
#include "access/users_view_model.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

constexpr int kMaxPinDigits = 8;

QLineEdit* PinEntry(const QString& name)
{
    auto* entry = new QLineEdit;
    entry->setObjectName(name);
    entry->setEchoMode(QLineEdit::Password);
    entry->setMaxLength(kMaxPinDigits);
    entry->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), entry));
    return entry;
}

}  // namespace

UserFormDialog::UserFormDialog(const QString& title, int fields, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SchedaUtente"));
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    // Name, Level and Pin are separate bits. For example, Name|Level|Pin = 7 shows all three rows,
    // while Pin = 4 shows only the two PIN entries.
    if ((fields & Name) != 0) {
        name_ = new QLineEdit;
        name_->setObjectName(ToQString(kUserNameComponent));
        name_->setMaxLength(static_cast<int>(kMaxUserNameLength));
        form->addRow(QStringLiteral("Nome"), name_);
    }
    if ((fields & Level) != 0) {
        level_ = new QComboBox;
        level_->setObjectName(ToQString(kUserLevelComponent));
        // Levels are listed from lowest to highest, each under UserLevelText's name, so
        // currentText is a text the model reads back as a level.
        for (const UserLevel level :
             {UserLevel::Operatore, UserLevel::Capoturno, UserLevel::Tecnico}) {
            level_->addItem(ToQString(UserLevelText(level)));
        }
        form->addRow(QStringLiteral("Livello"), level_);
    }
    if ((fields & Pin) != 0) {
        pin_ = PinEntry(ToQString(kUserPinComponent));
        pinAgain_ = PinEntry(ToQString(kUserPinAgainComponent));
        form->addRow(QStringLiteral("PIN (da 4 a 8 cifre)"), pin_);
        form->addRow(QStringLiteral("Ripeti il PIN"), pinAgain_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Only Cancel is retitled; OK keeps Qt's standard caption.
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void UserFormDialog::Fill(UsersViewModel& model) const
{
    // A widget that was not built leaves its setter uncalled, so a PIN-only form never sets the
    // name or level.
    if (name_ != nullptr) {
        model.SetName(FromQString(name_->text()));
    }
    if (level_ != nullptr) {
        model.SetLevel(FromQString(level_->currentText()));
    }
    if (pin_ != nullptr) {
        // pinAgain_ is built together with pin_ under the Pin bit, so it is non-null here too.
        model.SetPin(FromQString(pin_->text()), FromQString(pinAgain_->text()));
    }
}

}  // namespace ortavel
