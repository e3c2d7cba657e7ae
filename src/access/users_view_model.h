// "Utenti": the users of the workstation, one row each (name, level, and the lock a run of
// wrong PINs led to), and what a tecnico does with them: a new user, a new PIN (which also
// unlocks), another level, a user removed after a Yes/No question. What the operator types
// for a new user or a change sits in the view's fields until the button takes it. A refusal
// (a name taken, a bad PIN, the last tecnico) throws with the text the operator reads; the
// list is read again after every change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "operator/ui_port.h"
#include "platform/local_time.h"

namespace ortavel {

class AccessControl;

inline constexpr std::string_view kUsersCaption = "Utenti";
// Typing a row's number (from 1) into it selects that row.
inline constexpr std::string_view kUserRowsComponent = "Elenco";
inline constexpr std::string_view kUserNameComponent = "Nome";
inline constexpr std::string_view kUserLevelComponent = "Livello";
inline constexpr std::string_view kUserPinComponent = "PIN";
inline constexpr std::string_view kUserPinAgainComponent = "RipetiPIN";
inline constexpr std::string_view kNewUserButton = "Nuovo";
inline constexpr std::string_view kChangePinButton = "CambiaPin";
inline constexpr std::string_view kChangeLevelButton = "CambiaLivello";
inline constexpr std::string_view kRemoveUserButton = "Elimina";

struct UserRow {
    std::string Name;   // Windows-1252
    std::string Level;  // "tecnico"
    std::string State;  // "bloccato fino alle 10:31:05" while locked, else empty
};

class UsersViewModel : public LiveView {
public:
    UsersViewModel(AccessControl& access, Ui& ui, WallClock clock);

    const std::vector<UserRow>& Rows() const { return rows_; }
    // The selected row (from 0); -1 when the list is empty.
    int Selected() const { return rows_.empty() ? -1 : selected_; }
    void Select(int row);

    // The fields the buttons take: the new user's name, a level's text, the PIN twice.
    void SetName(std::string_view name) { name_ = name; }
    void SetLevel(std::string_view level) { level_ = level; }
    void SetPin(std::string_view pin, std::string_view again);

    // A new user from the fields, selected once added.
    void AddUser();
    // The selected user's PIN, or level, from the fields.
    void ChangePin();
    void ChangeLevel();
    // The selected user, once the operator answers Yes.
    void RemoveSelected();
    // Reads the list again from the database.
    void Reload();

    std::string Caption() const override { return std::string(kUsersCaption); }
    bool Type(std::string_view component, std::string_view text) override;
    PressOutcome Press(std::string_view button) override;
    // "Riga<n>": "<name> | <level> | <state>"
    std::vector<ViewField> Fields() const override;

private:
    const UserRow& SelectedRow() const;
    std::string TakePin();
    void ClearFields();

    AccessControl& access_;
    Ui& ui_;
    WallClock clock_;
    std::vector<UserRow> rows_;
    int selected_ = 0;
    std::string name_;
    std::string level_;
    std::string pin_;
    std::string pinAgain_;
};

}  // namespace ortavel
