// Leaving an editor (Esc, its close box) that holds changes asks first: a key pressed by
// mistake must not throw away what the operator typed. Return answers No and keeps the editor
// open.
#pragma once

class QWidget;

namespace ortavel {

// True when the editor may close unsaved: it holds no changes, or the operator said Yes.
bool MayDiscardChanges(QWidget& editor, bool hasChanges);

}  // namespace ortavel
