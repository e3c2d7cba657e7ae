/*
 * Shows the UsersViewModel's rows in a table and drives its changes. Picking a row tells the model
 * which user is meant, each button calls a model method, and Redraw then rebuilds the table, the
 * selection and the buttons' enabled state from the model. The three form buttons share
 * ChangeThroughForm, which opens a UserFormDialog. Only when the form is confirmed does it copy
 * the fields into the model and call the member function it was given.
 */
#include "access/ui/users_dialog.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <array>

#include "access/ui/user_form_dialog.h"
#include "access/users_view_model.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/row_table.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

constexpr std::array<const char*, 3> kHeadings{"Nome", "Livello", "Stato"};
// Room for a dozen users without scrolling, well inside a 1024x768 screen.
constexpr QSize kSize(620, 400);

QPushButton* Button(const char* caption, std::string_view name)
{
    return NewListButton(caption, ToQString(name));
}

}  // namespace

UsersDialog::UsersDialog(UsersViewModel& model, EntryGate& gate, QWidget* parent)
    : LiveDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("Utenti"));
    setWindowTitle(ToQString(model.Caption()));

    table_ = NewRowTable(ToQString(kUserRowsComponent), kHeadings, 0);
    // Redraw's own setRowCount, setItem and selectRow also raise this signal. redrawing_ keeps
    // those from reaching the model as though the user had picked a row.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        if (!redrawing_ && !rows.isEmpty()) {
            model_.Select(rows.first().row());
        }
    });

    QPushButton* add = Button("Nuovo…", kNewUserButton);
    changePin_ = Button("Cambia PIN…", kChangePinButton);
    changeLevel_ = Button("Cambia livello…", kChangeLevelButton);
    remove_ = Button("Elimina", kRemoveUserButton);
    ConnectAction(gate, add, &QPushButton::clicked, this, [this](bool) {
        ChangeThroughForm(QStringLiteral("Nuovo utente"),
                          UserFormDialog::Name | UserFormDialog::Level | UserFormDialog::Pin,
                          &UsersViewModel::AddUser);
    });
    ConnectAction(gate, changePin_, &QPushButton::clicked, this, [this](bool) {
        ChangeThroughForm(QStringLiteral("Cambia PIN"), UserFormDialog::Pin,
                          &UsersViewModel::ChangePin);
    });
    ConnectAction(gate, changeLevel_, &QPushButton::clicked, this, [this](bool) {
        ChangeThroughForm(QStringLiteral("Cambia livello"), UserFormDialog::Level,
                          &UsersViewModel::ChangeLevel);
    });
    ConnectAction(gate, remove_, &QPushButton::clicked, this, [this](bool) {
        // Elimina opens no form: it acts on the model's selected row and then redraws the table
        // from the model.
        model_.RemoveSelected();
        Redraw();
    });
    LayOutList(*this, table_, {add, changePin_, changeLevel_, remove_});
    resize(kSize);
    Redraw();
}

void UsersDialog::ChangeThroughForm(const QString& title, int fields,
                                    void (UsersViewModel::*change)())
{
    // A change names the user it is for.
    const int selected = model_.Selected();
    // For example, "Cambia PIN" with Anna's row selected becomes "Cambia PIN: Anna". A new user's
    // form, which has a name field, keeps the bare title, and so does a form opened with no row
    // selected.
    const QString caption =
        (fields & UserFormDialog::Name) != 0 || selected < 0
            ? title
            : title + QStringLiteral(": ") +
                  ToQString(model_.Rows()[static_cast<std::size_t>(selected)].Name);
    // exec blocks until OK or Annulla. The form lives on the stack, so it is gone when this method
    // returns.
    UserFormDialog form(caption, fields, this);
    if (form.exec() != QDialog::Accepted) {
        return;
    }
    form.Fill(model_);
    (model_.*change)();
    Redraw();
}

void UsersDialog::Redraw()
{
    redrawing_ = true;
    const std::vector<UserRow>& rows = model_.Rows();
    // setRowCount drops rows the model no longer has. Every cell then gets a fresh item, which the
    // table takes ownership of.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const UserRow& row = rows[index];
        const std::array<const std::string*, 3> cells{&row.Name, &row.Level, &row.State};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            table_->setItem(static_cast<int>(index), static_cast<int>(column),
                            new QTableWidgetItem(ToQString(*cells[column])));
        }
    }
    // A negative Selected means the model has no selected user, and Redraw selects no row.
    if (const int selected = model_.Selected(); selected >= 0) {
        table_->selectRow(selected);
    }
    // With no users, the three buttons that act on a selected user are disabled; "Nuovo…" stays
    // on.
    changePin_->setEnabled(!rows.empty());
    changeLevel_->setEnabled(!rows.empty());
    remove_->setEnabled(!rows.empty());
    redrawing_ = false;
}

}  // namespace ortavel
