#include "operator/ui/message_box.h"

#include <QAbstractButton>

#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Some questions of the machine's tradition tell the operator to "premere Yes": their Yes
// button says "Yes" too, so that the text names a button the box shows. The texts stay as the
// operators know them; every other question keeps the Italian "Sì".
constexpr std::string_view kPressYes = "premere Yes";

QMessageBox::StandardButton RunMessageBox(QWidget* parent, MessageKind kind, std::string_view text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton,
                                          QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(IconOf(kind), QStringLiteral("Ortavel"), ToQString(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    if (QAbstractButton* yes = box.button(QMessageBox::Yes);
        yes != nullptr && text.find(kPressYes) != std::string_view::npos) {
        yes->setText(QStringLiteral("&Yes"));
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowMessageBox(QWidget* parent, MessageKind kind, std::string_view text)
{
    RunMessageBox(parent, kind, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer)
{
    const QMessageBox::StandardButton defaultButton =
        defaultAnswer == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes;
    return RunMessageBox(parent, kind, text, QMessageBox::Yes | QMessageBox::No, defaultButton,
                         QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace ortavel
