#include "remote/ui/remote_panel.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <algorithm>
#include <functional>
#include <utility>

#include "base/text.h"
#include "operator/entry_gate.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

// Memo2: the key still makes its new line, and only then is the operator's Enter reported,
// so the lines it offers are the ones the model already holds.
class OperatorMemo : public QPlainTextEdit {
public:
    explicit OperatorMemo(std::function<void()> enterPressed)
        : enterPressed_(std::move(enterPressed))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QPlainTextEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            enterPressed_();
        }
    }

private:
    std::function<void()> enterPressed_;
};

// The operator's lines as the technician is to read them: the empty line that Enter leaves
// below the text, and any other empty ones at the end, are no message.
std::vector<std::string> OperatorLines(const QString& text)
{
    std::vector<std::string> lines = SplitLines(FromQString(text));
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

QString MemoText(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines) {
        text.append(ToQString(line));
    }
    return text.join(QLatin1Char('\n'));
}

QLabel* Heading(const char* text)
{
    auto* heading = new QLabel(QString::fromLatin1(text));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

}  // namespace

RemotePanel::RemotePanel(RemoteSession& session, EntryGate& gate, QWidget* parent)
    : QFrame(parent), model_(session.Panel())
{
    setObjectName(QStringLiteral("Frame3"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    memo1_ = new QPlainTextEdit;
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setReadOnly(true);
    memo1_->setMaximumBlockCount(static_cast<int>(kMostMemoLines));

    memo2_ = new OperatorMemo(
        [&session, &gate] { gate.Run([&session] { session.OfferOperatorLines(); }); });
    memo2_->setObjectName(QStringLiteral("Memo2"));
    // The model follows every keystroke, outside the gate: it must hold what the widget shows
    // at all times, or a redraw while an entry waits its turn would put back older text.
    connect(memo2_, &QPlainTextEdit::textChanged, this, [this] { TakeOperatorText(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(Heading("COMUNICAZIONI DAL TECNICO REMOTO"), 0, 0);
    layout->addWidget(Heading("MESSAGGI AL TECNICO REMOTO"), 0, 1);
    layout->addWidget(memo1_, 1, 0);
    layout->addWidget(memo2_, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    setVisible(false);
    Refresh();
}

void RemotePanel::TakeOperatorText()
{
    model_.Memo2 = OperatorLines(memo2_->toPlainText());
}

void RemotePanel::Refresh()
{
    if (model_.Visible == isHidden()) {
        setVisible(model_.Visible);
        if (model_.Visible) {
            raise();
        }
    }
    ShowMemo1(model_.Memo1);
    ShowMemo2(model_.Memo2);
}

// Only the lines appended since the last drawing are added, and the widget drops its oldest
// blocks past the model's bound, so a line costs the same however many came before. A clearing
// (a new login) draws the lines afresh.
void RemotePanel::ShowMemo1(const MemoLines& lines)
{
    if (lines.Clearings() != shownClearings_) {
        memo1_->setPlainText(MemoText({lines.Lines().begin(), lines.Lines().end()}));
    } else if (lines.Appended() != shownAppended_) {
        const auto fresh = std::min<std::uint64_t>(lines.Appended() - shownAppended_,
                                                    lines.Lines().size());
        for (auto line = lines.Lines().end() - static_cast<long>(fresh);
             line != lines.Lines().end(); ++line) {
            memo1_->appendPlainText(ToQString(*line));
        }
    } else {
        return;
    }
    // The newest line is the one to read.
    memo1_->verticalScrollBar()->setValue(memo1_->verticalScrollBar()->maximum());
    shownClearings_ = lines.Clearings();
    shownAppended_ = lines.Appended();
}

// The session takes away the lines it sent to the technician, from the top; the operator may
// be typing further down meanwhile, so the cursor keeps its distance from the end of the text.
void RemotePanel::ShowMemo2(const std::vector<std::string>& lines)
{
    const QString typed = memo2_->toPlainText();
    if (OperatorLines(typed) == lines) {
        return;
    }
    const auto fromEnd = typed.size() - memo2_->textCursor().position();
    const QString text = MemoText(lines);
    memo2_->setPlainText(text);
    QTextCursor cursor = memo2_->textCursor();
    cursor.setPosition(static_cast<int>(std::max<qsizetype>(0, text.size() - fromEnd)));
    memo2_->setTextCursor(cursor);
}

}  // namespace ortavel
