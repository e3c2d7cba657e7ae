// The small form behind "Nuovo...", "Cambia PIN..." and "Cambia livello...": the fields the
// button needs (a name, a level, the PIN twice) and OK/Annulla. What is typed goes into the
// "Utenti" model's fields when the operator confirms; the model checks it.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace ortavel {

class UsersViewModel;

class UserFormDialog : public QDialog {
public:
    enum Field { Name = 1, Level = 2, Pin = 4 };

    UserFormDialog(const QString& title, int fields, QWidget* parent = nullptr);
    // Copies what is typed into the model's fields.
    void Fill(UsersViewModel& model) const;

private:
    QLineEdit* name_ = nullptr;
    QComboBox* level_ = nullptr;
    QLineEdit* pin_ = nullptr;
    QLineEdit* pinAgain_ = nullptr;
};

}  // namespace ortavel
