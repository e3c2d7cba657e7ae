#include "operator/ui/fitting.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace ortavel {

namespace {

// Field texts are mostly capitals: "W" is the widest of them in the fonts the program uses.
constexpr QChar kWidestLetter = QLatin1Char('W');
// What a title bar spends besides the title: the window's icon and its three buttons.
constexpr int kTitleBarExtras = 160;
// What a window manager's title font may add over the dialog's own.
constexpr double kTitleFontAllowance = 1.2;

}  // namespace

int FittingWidth(const QLineEdit& field, int characters, FieldCharacters kind)
{
    constexpr int kInnerMargins = 4;
    const QFontMetrics metrics = field.fontMetrics();
    const QString candidates =
        kind == FieldCharacters::Letters ? QString(kWidestLetter) : QStringLiteral("0+-/");
    int widest = 0;
    for (const QChar character : candidates) {
        widest = std::max(widest, metrics.horizontalAdvance(character));
    }
    const QMargins text = field.textMargins();
    QStyleOptionFrame option;
    option.initFrom(&field);
    const QSize contents(characters * widest + kInnerMargins + text.left() + text.right(),
                         metrics.height());
    return field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &field).width();
}

void FitToCharacters(QLineEdit& field, int characters)
{
    field.setMinimumWidth(
        WithinScreen(field, FittingWidth(field, characters, FieldCharacters::Letters)));
}

void KeepTitleWhole(QDialog& dialog)
{
    const int title = static_cast<int>(
        dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) * kTitleFontAllowance);
    // An explicit minimum replaces the layout's own, so it must hold the layout's too.
    const int widest = std::max(
        {dialog.minimumWidth(), dialog.minimumSizeHint().width(), title + kTitleBarExtras});
    dialog.setMinimumWidth(WithinScreen(dialog, widest));
}

int WidestText(const QWidget& widget, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts) {
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(text));
    }
    return widest;
}

int WithinScreen(const QWidget& widget, int width)
{
    // A widget not yet shown has its window's screen, or its parent window's.
    const QScreen* screen = widget.window()->screen() != nullptr ? widget.window()->screen()
                                                                 : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return width;
    }
    return std::min(width, screen->availableGeometry().width());
}

}  // namespace ortavel
