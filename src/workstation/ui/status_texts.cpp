/*
 * Lays out the status bar's lasting texts side by side, one styled label per slot in slot order,
 * and hides the empty ones. SetText stores a text and places the labels again. Place gives each
 * text its full width while room lasts, elides the first text that does not fit, hides every text
 * after it and sets cut_. The tooltip then lists every non-empty text whenever something was cut.
 * sizeHint asks for the full widths, while minimumSizeHint lets the widget shrink to nothing.
 */
#include "workstation/ui/status_texts.h"

#include <QHelpEvent>
#include <QLabel>
#include <QStringList>
#include <QToolTip>
#include <algorithm>

namespace ortavel {

namespace {

struct SlotLook {
    const char* Name;
    const char* Style;
};

// Entries are read by slot index, so their order follows the Slot values; an empty style leaves
// the label's default look.
constexpr std::array<SlotLook, StatusTexts::SlotCount> kLooks{{
    {"CommandWaiting", ""},
    {"UtenteCollegato", "font-weight: bold;"},
    {"AssistenzaRemota", "color: #0050a0; font-weight: bold;"},
    {"StatoDatabase", "color: #b00000; font-weight: bold;"},
}};

// Between two texts, and the least room worth cutting a text into.
constexpr int kGap = 10;
constexpr int kShortestCut = 40;

int WidthOf(const QLabel& label, const QString& text)
{
    // The 2 pixels are a margin beyond the text's advance; Place takes them off again when
    // eliding.
    return label.fontMetrics().horizontalAdvance(text) + 2;
}

}  // namespace

StatusTexts::StatusTexts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TestiDiStato"));
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(kLooks[slot].Name));
        label->setStyleSheet(QLatin1String(kLooks[slot].Style));
        // The bold of the style, measured before the label first shows.
        label->ensurePolished();
        label->hide();
        labels_[slot] = label;
    }
}

void StatusTexts::SetText(Slot slot, const QString& text)
{
    // An unchanged text skips the relayout.
    if (texts_[slot] == text) {
        return;
    }
    texts_[slot] = text;
    updateGeometry();
    Place();
}

QSize StatusTexts::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        height = std::max(height, labels_[slot]->sizeHint().height());
        if (!texts_[slot].isEmpty()) {
            width += (width > 0 ? kGap : 0) + WidthOf(*labels_[slot], texts_[slot]);
        }
    }
    return {width, height};
}

QSize StatusTexts::minimumSizeHint() const
{
    // Width 0 lets the status bar squeeze the texts; Place then cuts them.
    return {0, sizeHint().height()};
}

void StatusTexts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
}

void StatusTexts::Place()
{
    int x = 0;
    bool roomLeft = true;
    cut_ = false;
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        QLabel* label = labels_[slot];
        const QString& text = texts_[slot];
        if (text.isEmpty()) {
            label->hide();
            continue;
        }
        const int whole = WidthOf(*label, text);
        const int room = width() - x;
        // Example: with 30 px left, a 100 px text is hidden, because less than kShortestCut would
        // show, while a 25 px text still fits whole. Once one text is cut or hidden, every later
        // one is hidden too.
        if (!roomLeft || room < std::min(whole, kShortestCut)) {
            roomLeft = false;
            cut_ = true;
            label->hide();
            continue;
        }
        // Example: with 70 px left for a 100 px text, the label is 70 px wide and the text is
        // elided to 68 px.
        const int shown = std::min(whole, room);
        if (shown < whole) {
            roomLeft = false;
            cut_ = true;
        }
        label->setText(shown < whole
                           ? label->fontMetrics().elidedText(text, Qt::ElideRight, shown - 2)
                           : text);
        label->setGeometry(x, 0, shown, height());
        label->show();
        x += shown + kGap;
    }
}

bool StatusTexts::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    QStringList shown;
    for (const QString& text : texts_) {
        if (!text.isEmpty()) {
            shown << text;
        }
    }
    // The tip lists all the texts, not only the hidden ones; with nothing cut, any tip already
    // showing is removed, and the event counts as handled either way.
    if (cut_) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown.join('\n'), this);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace ortavel
