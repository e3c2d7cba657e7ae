#include "operator/ui/up_down_arrows.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace ortavel {

UpDownArrows::UpDownArrows(QWidget* parent) : QSpinBox(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The arrows take the keyboard themselves: the text they would pass it to is not shown.
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    lineEdit()->hide();
}

// As wide as the arrows the style draws for a box of the usual size, and their frame.
QSize UpDownArrows::sizeHint() const
{
    const QSize usual = QSpinBox::sizeHint();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), usual);
    const QRect arrows =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    return {usual.width() - arrows.left(), usual.height()};
}

void UpDownArrows::resizeEvent(QResizeEvent* event)
{
    QSpinBox::resizeEvent(event);
    lineEdit()->hide();
}

}  // namespace ortavel
