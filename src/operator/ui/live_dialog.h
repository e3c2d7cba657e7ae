// The Qt side of a live view: a dialog whose model changes while it is open (the supervision
// loop feeds it), so the Ui asks it to draw the model again.
#pragma once

#include <QDialog>

namespace ortavel {

class LiveDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Draws every field and control of the model as it stands now.
    virtual void Redraw() = 0;
};

}  // namespace ortavel
