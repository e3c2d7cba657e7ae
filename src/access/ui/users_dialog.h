// "Utenti": a table of the users (Nome, Livello, Stato) and the buttons a tecnico manages them
// with: "Nuovo...", "Cambia PIN...", "Cambia livello..." each open a small form, "Elimina"
// asks first. A refusal shows in the error box, as every view's errors do.
#pragma once

#include "operator/ui/live_dialog.h"

class QPushButton;
class QTableWidget;

namespace ortavel {

class EntryGate;
class UsersViewModel;

class UsersDialog : public LiveDialog {
public:
    UsersDialog(UsersViewModel& model, EntryGate& gate, QWidget* parent = nullptr);

    void Redraw() override;

private:
    // Opens the form with the fields, and runs the change once it is confirmed.
    void ChangeThroughForm(const QString& title, int fields, void (UsersViewModel::*change)());

    UsersViewModel& model_;
    QTableWidget* table_;
    QPushButton* changePin_;
    QPushButton* changeLevel_;
    QPushButton* remove_;
    bool redrawing_ = false;
};

}  // namespace ortavel
