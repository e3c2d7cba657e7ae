/*
 * Turns AccessControl's user list into display rows, and the tecnico's typing and buttons into
 * AccessControl calls. Type stores text in the fields or moves the selection, Press dispatches to
 * the four actions, and each action reloads the rows only once its call has succeeded, so a
 * refusal thrown by AccessControl leaves the previous rows shown. TakePin empties all the fields
 * before the call that uses the PIN.
 */
#include "access/users_view_model.h"

#include <algorithm>

#include "access/access_control.h"
#include "base/numbers.h"
#include "base/text.h"

namespace ortavel {
namespace {

UserLevel LevelNamed(std::string_view text)
{
    const std::optional<UserLevel> level = UserLevelFromText(text);
    if (!level) {
        // Any text UserLevelFromText rejects becomes a UserError, the refusal the view shows.
        throw UserError("Livello sconosciuto: scegliere operatore, capoturno o tecnico");
    }
    return *level;
}

// A lock already over shows nothing: the next login clears it.
std::string LockState(const UserRecord& user, const LocalDateTime& now)
{
    return user.LockedAt(now) ? "bloccato fino alle " + user.LockEnd() : std::string();
}

}  // namespace

UsersViewModel::UsersViewModel(AccessControl& access, Ui& ui, WallClock clock)
    : access_(access), ui_(ui), clock_(std::move(clock))
{
    Reload();
}

void UsersViewModel::Reload()
{
    // The clock is read once, so every row's lock is judged against the same moment.
    const LocalDateTime now = clock_();
    rows_.clear();
    for (const UserRecord& user : access_.Users()) {
        rows_.push_back({user.Name, std::string(UserLevelText(user.Level)), LockState(user, now)});
    }
    // Clamping the old index again keeps it valid after a removal: with three rows and the third
    // selected, removing it leaves index 1.
    Select(selected_);
}

void UsersViewModel::Select(int row)
{
    // With three rows, 5 becomes 2 and -1 becomes 0; an empty list gives 0, which Selected reports
    // as -1.
    selected_ = std::clamp(row, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
}

void UsersViewModel::SetPin(std::string_view pin, std::string_view again)
{
    pin_ = pin;
    pinAgain_ = again;
}

const UserRow& UsersViewModel::SelectedRow() const
{
    if (rows_.empty()) {
        throw UserError("Nessun utente selezionato");
    }
    return rows_[static_cast<std::size_t>(selected_)];
}

// The fields are emptied whatever comes of it, so that no PIN stays in memory after its use.
std::string UsersViewModel::TakePin()
{
    // The comparison and the copy come before ClearFields, which empties both PIN fields.
    const bool same = pin_ == pinAgain_;
    const std::string pin = pin_;
    ClearFields();
    if (!same) {
        throw UserError("I due PIN sono diversi");
    }
    return pin;
}

void UsersViewModel::ClearFields()
{
    name_.clear();
    level_.clear();
    pin_.clear();
    pinAgain_.clear();
}

// The PIN is typed twice and never shown, so a slip of a finger would otherwise lock the
// user out with a PIN nobody knows.
void UsersViewModel::AddUser()
{
    // Name and level are copied first because TakePin clears every field, theirs included.
    const std::string name = name_;
    const std::string level = level_;
    const std::string pin = TakePin();
    // Read before AddUser, since adding the first user is what switches the levels on.
    const bool first = !access_.LevelsOn();
    access_.AddUser(name, LevelNamed(level), pin);
    // The first user switches the levels on, and only a tecnico may see the list: whoever made
    // that tecnico, PIN and all, goes on as that user.
    if (first) {
        access_.Login(name, pin);
    }
    Reload();
    // Trim matches the name as the store keeps it; when no row matches, the index equals the row
    // count and Select clamps it to the last row.
    const auto added = std::find_if(rows_.begin(), rows_.end(), [&](const UserRow& row) {
        return EqualsIgnoreCase(row.Name, Trim(name));
    });
    Select(static_cast<int>(added - rows_.begin()));
}

void UsersViewModel::ChangePin()
{
    const std::string name = SelectedRow().Name;
    // The name is taken before TakePin, and two different PINs throw before AccessControl is
    // called.
    access_.ChangePin(name, TakePin());
    Reload();
}

void UsersViewModel::ChangeLevel()
{
    const std::string name = SelectedRow().Name;
    const std::string level = level_;
    // The fields are emptied before the call, so a refused level must be typed again.
    ClearFields();
    access_.ChangeLevel(name, LevelNamed(level));
    Reload();
}

void UsersViewModel::RemoveSelected()
{
    const std::string name = SelectedRow().Name;
    // Answering No returns with no change and no reload, and Press still reports Done.
    if (!ui_.Ask(MessageKind::Confirmation, "Eliminare l'utente " + name + "?",
                 DefaultAnswer::No)) {
        return;
    }
    access_.RemoveUser(name);
    Reload();
}

bool UsersViewModel::Type(std::string_view component, std::string_view text)
{
    if (component == kUserRowsComponent) {
        // Rows are typed from 1, so "3" selects index 2; text that is not a number leaves the
        // selection as it is and still counts as handled.
        const std::optional<int> row = TryStrToInt(text);
        if (row) {
            Select(*row - 1);
        }
    } else if (component == kUserNameComponent) {
        name_ = text;
    } else if (component == kUserLevelComponent) {
        level_ = text;
    } else if (component == kUserPinComponent) {
        pin_ = text;
    } else if (component == kUserPinAgainComponent) {
        pinAgain_ = text;
    } else {
        return false;
    }
    return true;
}

PressOutcome UsersViewModel::Press(std::string_view button)
{
    if (button == kNewUserButton) {
        AddUser();
    } else if (button == kChangePinButton) {
        ChangePin();
    } else if (button == kChangeLevelButton) {
        ChangeLevel();
    } else if (button == kRemoveUserButton) {
        RemoveSelected();
    } else {
        // Only an unknown button gives NoSuchButton; a refusal thrown by an action leaves Press as
        // an exception, not as an outcome.
        return PressOutcome::NoSuchButton;
    }
    return PressOutcome::Done;
}

std::vector<ViewField> UsersViewModel::Fields() const
{
    std::vector<ViewField> fields;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const UserRow& row = rows_[index];
        fields.push_back(
            {"Riga" + std::to_string(index + 1), row.Name + " | " + row.Level + " | " + row.State});
    }
    return fields;
}

}  // namespace ortavel
