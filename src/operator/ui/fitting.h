// Sizes that keep a view's texts whole: a field as wide as the longest text it takes, a list as
// wide as its longest row, a dialog as wide as its title. Every view uses these, so the rules
// of what "whole" means live in one place.
#pragma once

#include <QStringList>

class QDialog;
class QLineEdit;
class QWidget;

namespace ortavel {

// What a field holds: any text, or figures (digits, a sign, a slash).
enum class FieldCharacters { Letters, Figures };

// The width a one-line field needs to show `characters` of the widest characters of its kind
// whole, with its frame and margins as the style draws them.
int FittingWidth(const QLineEdit& field, int characters, FieldCharacters kind);

// A one-line field of text at least as wide as `characters` of the widest letters.
void FitToCharacters(QLineEdit& field, int characters);

// A dialog at least as wide as its title needs on a window manager's title bar (the title, the
// window's icon and its buttons), never wider than the screen it opens on.
void KeepTitleWhole(QDialog& dialog);

// The widest of the texts in the widget's font, in pixels.
int WidestText(const QWidget& widget, const QStringList& texts);

// A width no wider than the available screen of the widget (its parent's, before it is shown).
int WithinScreen(const QWidget& widget, int width);

}  // namespace ortavel
