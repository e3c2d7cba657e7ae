/*
 * Builds the traceability widgets of the accounting frame and copies the Traceability view into
 * them on each Refresh. The panel keeps the last view it drew in shown_, with drawn_ false until
 * the first draw. An unchanged view therefore costs nothing, and the memo lines and Label36's
 * style sheet are set again only when they differ. Its buttons reach the Traceability only through
 * the entry gate's Run.
 */
#include "traceability/ui/traceability_panel.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>

#include "operator/entry_gate.h"
#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

// Room for a 13-digit code with " / attesa scarico" and a little more, and for a handful of
// bins.
constexpr int kMemoColumns = 34;
constexpr int kMemoRows = 8;

// Yellow, and any value the switch does not return on, fall through to the last style.
QString Label36Style(BinLabelColour colour)
{
    switch (colour) {
        case BinLabelColour::Red:
            return QStringLiteral("background-color: red; color: white;");
        case BinLabelColour::White:
            return QStringLiteral("background-color: white; color: black;");
        case BinLabelColour::Yellow:
            break;
    }
    return QStringLiteral("background-color: yellow; color: black;");
}

// The button is made without a parent and belongs to whatever layout or widget it is placed in.
// The gate is held by reference, so it must outlive the button; destroying the button also ends
// the connection.
QPushButton* Button(const char* name, const QString& caption, EntryGate& gate,
                    std::function<void()> action)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, button,
                     [&gate, action = std::move(action)] { gate.Run(action); });
    return button;
}

QLabel* Value(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Fixed pitch and right alignment keep the figures' digits lined up.
    label->setFont(FixedPitchFont());
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TraceabilityPanel::TraceabilityPanel(Traceability& traceability, EntryGate& gate, QWidget* parent)
    : QWidget(parent), traceability_(traceability)
{
    setObjectName(QStringLiteral("Rintracciabilita"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);

    auto* heading = new QLabel(QStringLiteral("Rintracciabilita"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    // Read-only: the highlight is the program's selection, which only the buttons move, and
    // it shows without the memo taking the keyboard from the speed bar.
    memo_ = new QListWidget;
    memo_->setObjectName(QStringLiteral("CodiciRintra"));
    memo_->setFont(FixedPitchFont());
    memo_->setSelectionMode(QAbstractItemView::NoSelection);
    memo_->setFocusPolicy(Qt::NoFocus);
    // The size is fixed from the font: with a frame width of 1, frame is 10 pixels, so the memo is
    // 34 zeros plus the scroll bar plus 10 wide, and 8 line spacings plus 10 high.
    const QFontMetrics metrics(memo_->font());
    const int scrollBar = memo_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * memo_->frameWidth() + 8;
    memo_->setFixedSize(
        metrics.horizontalAdvance(QString(kMemoColumns, QLatin1Char('0'))) + scrollBar + frame,
        metrics.lineSpacing() * kMemoRows + frame);
    layout->addWidget(memo_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button("Button3", QStringLiteral("Su"), gate,
                              [&traceability] { traceability.SelectPrevious(); }));
    buttons->addWidget(Button("Button4", QString::fromUtf8("Giù"), gate,
                              [&traceability] { traceability.SelectNext(); }));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* figures = new QGridLayout;
    numCodeBar_ = Value("NumCodeBar");
    label35_ = Value("Label35");
    figures->addWidget(new QLabel(QStringLiteral("Codici letti")), 0, 0);
    figures->addWidget(numCodeBar_, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Conteggio")), 1, 0);
    figures->addWidget(label35_, 1, 1);
    figures->setColumnStretch(1, 1);
    layout->addLayout(figures);

    label36_ = new QLabel;
    label36_->setObjectName(QStringLiteral("Label36"));
    label36_->setAlignment(Qt::AlignCenter);
    label36_->setMargin(3);
    layout->addWidget(label36_);
    // Drawn once here while drawn_ is false, so every widget and Label36's colour start from the
    // model's view.
    Refresh();
}

void TraceabilityPanel::Refresh()
{
    const TraceabilityViewModel& view = traceability_.View();
    if (drawn_ && view == shown_) {
        return;
    }
    ShowMemo(view);
    numCodeBar_->setText(ToQString(view.NumCodeBar));
    label35_->setText(ToQString(view.Label35));
    label36_->setText(ToQString(view.Label36));
    // The style sheet is applied only on the first draw or when the colour changes.
    if (!drawn_ || view.Label36Colour != shown_.Label36Colour) {
        label36_->setStyleSheet(Label36Style(view.Label36Colour));
    }
    shown_ = view;
    drawn_ = true;
}

void TraceabilityPanel::ShowMemo(const TraceabilityViewModel& view)
{
    // The lines are rebuilt only when they differ; a selection move alone just recolours the rows.
    if (!drawn_ || view.CodiciRintra != shown_.CodiciRintra) {
        memo_->clear();
        for (const std::string& line : view.CodiciRintra) {
            memo_->addItem(ToQString(line));
        }
    }
    const QPalette& colours = memo_->palette();
    // With NoSelection the highlight is painted from the palette, and every row is set so that the
    // row highlighted before goes back to the base colours.
    for (int row = 0; row < memo_->count(); ++row) {
        QListWidgetItem* item = memo_->item(row);
        const bool highlighted = row == view.HighlightedLine;
        item->setBackground(highlighted ? colours.highlight() : colours.base());
        item->setForeground(highlighted ? colours.highlightedText() : colours.text());
    }
    // A HighlightedLine of -1, or a line the memo does not have, leaves the scroll position as it
    // is.
    if (view.HighlightedLine >= 0 && view.HighlightedLine < memo_->count()) {
        memo_->scrollToItem(memo_->item(view.HighlightedLine));
    }
}

QPushButton* MakeCancellaButton(Traceability& traceability, EntryGate& gate)
{
    // Returned without a parent, for the main window to place.
    return Button("Button3", QStringLiteral("Cancella"), gate,
                  [&traceability] { traceability.Cancella(); });
}

}  // namespace ortavel
