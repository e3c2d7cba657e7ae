/*
 * TImpAzienda shows CompanyHeaderModel's RichEdit1 text in one unwrapped, fixed-pitch plain-text
 * box. Each change typed in goes through the model's Type rule, and the box then shows what the
 * model kept. The edit signal is connected through EntryGate by ConnectEdit, and the save button
 * row comes from SaveButtonRow.
 */
#include "notes/ui/company_header_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/save_button.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

constexpr int kShownColumns = 30;
constexpr int kShownLines = 5;

}  // namespace

TImpAzienda::TImpAzienda(CompanyHeaderModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model), gate_(gate)
{
    setObjectName(QStringLiteral("ImpAzienda"));
    setWindowTitle(ToQString(model.Caption()));

    box_ = new QPlainTextEdit(ToQString(model.RichEdit1));
    box_->setObjectName(QStringLiteral("RichEdit1"));
    box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed pitch shows where the 24 characters of a report line end.
    box_->setFont(FixedPitchFont());
    const QFontMetrics metrics(box_->font());
    // The box is sized to at least 30 'M' widths by 5 line spacings of its font.
    box_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * kShownColumns,
                         metrics.lineSpacing() * kShownLines);
    box_->moveCursor(QTextCursor::Start);
    ConnectEdit(gate_, box_, &QPlainTextEdit::textChanged, this, [this] { Edited(); });

    QHBoxLayout* buttons = SaveButtonRow(*this, QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_);
    layout->addLayout(buttons);
    box_->setFocus();
}

// What the box cannot hold is taken back at once, as a box with a length limit would refuse it.
void TImpAzienda::Edited()
{
    // The model decides what is kept, and the box is compared with the model's text afterwards.
    model_.Type("RichEdit1", FromQString(box_->toPlainText()));
    const QString kept = ToQString(model_.RichEdit1);
    if (box_->toPlainText() == kept) {
        return;
    }
    // Blocking signals stops setPlainText from calling Edited again.
    const QSignalBlocker blocker(box_);
    // The caret is clamped to the kept length; for example, a caret at 30 in a kept text of 24
    // characters goes to 24.
    const int position = std::min(box_->textCursor().position(), static_cast<int>(kept.size()));
    box_->setPlainText(kept);
    QTextCursor cursor = box_->textCursor();
    cursor.setPosition(position);
    box_->setTextCursor(cursor);
}

}  // namespace ortavel
