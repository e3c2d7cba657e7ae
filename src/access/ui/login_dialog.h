// "Accedi": the user's name, the PIN in a password field, "Accedi" and "Annulla". When an
// entry asked for it, a line says which level it needs; a refusal shows in red under the
// fields and the PIN empties for the next try.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ortavel {

class EntryGate;
class LoginViewModel;

class LoginDialog : public QDialog {
public:
    LoginDialog(LoginViewModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    void Redraw();

    LoginViewModel& model_;
    QLineEdit* name_;
    QLineEdit* pin_;
    QLabel* message_;
};

}  // namespace ortavel
