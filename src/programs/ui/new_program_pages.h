// The pages of the program editor's window, laid out as grids of the editor's fields. The
// builders only place widgets: each field's widget comes from the dialog, already bound to the
// model, so the pages know nothing of how an edit travels.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace ortavel {

class NewProgramModel;

// The widget of a component, bound to the model, with its width, limits and flags set.
using FieldMaker = std::function<QWidget*(const std::string& component)>;

// A "P/U" page: the class name, then fifteen calibre rows of name, weights and exits.
QWidget* BuildWeightsPage(const NewProgramModel& model, int classIndex, const FieldMaker& make);
// "Confezione": packaging weight, count and type per calibre.
QWidget* BuildPackagingPage(const FieldMaker& make);
// "Colore Classi": one row of colour limits per class, then the three single limits.
QWidget* BuildColourPage(const FieldMaker& make);

}  // namespace ortavel
