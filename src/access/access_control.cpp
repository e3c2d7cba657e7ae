/*
 * Tracks who is logged in, checking menu access against user levels stored in the lot database.
 * Each call fetches that database again through UserDatabaseSource. Levels are on only while the
 * user table holds at least one user. When they are off, every item is allowed and any current
 * user is dropped. Login counts wrong PINs and locks a user for kLockSeconds after kMaxWrongPins
 * failures. Tick logs out after kIdleLogoutMinutes without an action. Once levels are on, only a
 * Tecnico may manage users. Every login, logout, refusal, recorded action and user change goes to
 * the event sink as an Access event.
 */
#include "access/access_control.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "access/menu_levels.h"
#include "access/pin_hash.h"
#include "base/text.h"
#include "lotdb/lot_database.h"
#include "lotdb/lot_recorder.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {

namespace {

std::string NameAndLevel(std::string_view name, UserLevel level)
{
    return std::string(name) + " (" + std::string(UserLevelText(level)) + ")";
}

// Whole seconds, so that five minutes are five minutes whatever the rounding of the minutes.
std::int64_t Seconds(const LocalDateTime& when)
{
    // Minutes times 60, rounded to the nearest whole second.
    return std::llround(MinutesSinceEpoch(when) * 60);
}

std::string AttemptsLeft(int left)
{
    // Italian singular for one attempt, plural otherwise.
    return left == 1 ? "ancora 1 tentativo" : "ancora " + std::to_string(left) + " tentativi";
}

}  // namespace

SqliteDatabase* RecorderUserDatabase::UserDatabase()
{
    // Without a lot database this returns null. LevelsOn then reads levels as off, Login reports
    // an unknown user, and Database throws.
    LotDatabase* database = recorder_.Database();
    return database ? &database->Sqlite() : nullptr;
}

AccessControl::AccessControl(UserDatabaseSource& users, WallClock clock, EventSink& events)
    : users_(users), clock_(std::move(clock)), events_(events)
{
}

bool AccessControl::LevelsOn()
{
    SqliteDatabase* db = users_.UserDatabase();
    if (!db) {
        levelsOn_ = false;
    } else {
        // A database that cannot be read for a moment keeps the last answer: neither opening
        // every entry nor shutting the operator out on a busy file.
        try {
            levelsOn_ = UserStore(*db).Count() > 0;
        } catch (const LotDatabaseError&) {
        }
    }
    // Dropping the user here means that losing the database, or removing the last user, also ends
    // the session.
    if (!levelsOn_) {
        current_.reset();
    }
    return levelsOn_;
}

LoginOutcome AccessControl::Login(std::string_view name, std::string_view pin)
{
    SqliteDatabase* db = users_.UserDatabase();
    // The name is trimmed before the lookup, and refusals for unknown users report the trimmed
    // text.
    const std::string typed = Trim(name);
    try {
        // With no database, every name counts as unknown.
        const std::optional<UserCredentials> found = db ? UserStore(*db).Find(typed) : std::nullopt;
        if (!found) {
            Event(EventSeverity::Warning, "Accesso rifiutato: " + typed + ", utente sconosciuto");
            return {.Accepted = false, .Text = "Utente sconosciuto"};
        }
        UserStore store(*db);
        const UserRecord& user = found->User;
        const LocalDateTime now = clock_();
        // The lock is checked before the PIN, so even the right PIN is refused during a lock and
        // does not clear it.
        if (user.LockedAt(now)) {
            const std::string until = user.LockEnd();
            Event(EventSeverity::Warning,
                  "Accesso rifiutato: " + user.Name + ", bloccato fino alle " + until);
            return {.Accepted = false, .Text = "Utente bloccato fino alle " + until};
        }
        if (!PinMatches(found->PinHash, pin)) {
            // The new count is the stored count plus one. Below kMaxWrongPins it is saved and the
            // remaining attempts are shown.
            const int failures = found->Failures + 1;
            Event(EventSeverity::Warning, "Accesso rifiutato: " + user.Name + ", PIN errato (" +
                                              std::to_string(failures) + " di " +
                                              std::to_string(kMaxWrongPins) + ")");
            if (failures < kMaxWrongPins) {
                store.SetFailures(user.Name, failures, "");
                return {.Accepted = false,
                        .Text = "PIN errato: " + AttemptsLeft(kMaxWrongPins - failures)};
            }
            const LocalDateTime until =
                DateTimeFromMinutes(MinutesSinceEpoch(now) + kLockSeconds / 60.0);
            // On the failure that reaches kMaxWrongPins, the count goes back to 0 and the lock end
            // is stored as sortable text. Once the lock has passed, the user has the full number
            // of attempts again.
            store.SetFailures(user.Name, 0, SortableDateTime(until));
            Event(EventSeverity::Warning, "Utente bloccato per un minuto: " + user.Name);
            return {.Accepted = false, .Text = "Utente bloccato fino alle " + LongTime(until)};
        }
        // The store is written only when there is a count or a lock end to clear, so a plain good
        // login writes nothing.
        if (found->Failures != 0 || !user.LockedUntil.empty()) {
            store.SetFailures(user.Name, 0, "");
        }
        // Logging in as someone else records the previous user's exit; logging in again as the
        // same user does not.
        if (current_ && current_->Name != user.Name) {
            Event(EventSeverity::Info, "Uscita: " + current_->Name);
        }
        current_ = CurrentUser{.Name = user.Name, .Level = user.Level};
        // A login restarts the idle countdown that Tick checks.
        lastActionSeconds_ = Seconds(now);
        const std::string text = "Accesso: " + NameAndLevel(user.Name, user.Level);
        Event(EventSeverity::Info, text);
        return {.Accepted = true, .Text = text};
    } catch (const LotDatabaseError& error) {
        // A database failure becomes a refused login carrying the error's text converted to code
        // page 1252.
        return {.Accepted = false, .Text = Utf8ToCp1252(error.what())};
    }
}

void AccessControl::Logout()
{
    if (current_) {
        Event(EventSeverity::Info, "Uscita: " + current_->Name);
        current_.reset();
    }
}

bool AccessControl::Guarded(MenuItem item)
{
    // Guarded only tells whether the item needs a level at all; it never reads the database.
    return RequiredLevel(item) != UserLevel::Operatore;
}

bool AccessControl::Allows(MenuItem item)
{
    const UserLevel required = RequiredLevel(item);
    // Operatore items are allowed without touching the database; any other item queries the user
    // count through LevelsOn on each call.
    if (required == UserLevel::Operatore || !LevelsOn()) {
        return true;
    }
    // Levels are compared by their enum order, so a higher level opens every item of a lower one.
    return current_ && current_->Level >= required;
}

void AccessControl::RecordAction(MenuItem item)
{
    // Without a logged-in user nothing is logged and the idle timer is not touched.
    if (!current_) {
        return;
    }
    ActionDone();
    Event(EventSeverity::Info, NameAndLevel(current_->Name, current_->Level) + ": " +
                                   WithoutAccelerator(MenuPath(item)));
}

void AccessControl::ActionDone()
{
    lastActionSeconds_ = Seconds(clock_());
}

bool AccessControl::Tick()
{
    // The idle time runs from the last login or action. Tick returns true only on the call that
    // does the logout.
    if (!current_ || Seconds(clock_()) - lastActionSeconds_ < kIdleLogoutMinutes * 60) {
        return false;
    }
    Event(EventSeverity::Info, "Uscita per inattivit\xE0: " + current_->Name);
    current_.reset();
    return true;
}

std::string AccessControl::StatusText() const
{
    return current_ ? NameAndLevel(current_->Name, current_->Level) : std::string();
}

std::vector<UserRecord> AccessControl::Users()
{
    // Each management method checks the caller's level before reading or changing the user table.
    CheckManager();
    return UserStore(Database()).List();
}

void AccessControl::AddUser(std::string_view name, UserLevel level, std::string_view pin)
{
    CheckManager();
    // The event names the user as the store returns the name, not as it was typed.
    const std::string kept = UserStore(Database()).Add(name, level, pin, clock_());
    Event(EventSeverity::Info, "Utente aggiunto: " + NameAndLevel(kept, level) + ByWhom());
}

void AccessControl::ChangePin(std::string_view name, std::string_view pin)
{
    CheckManager();
    UserStore store(Database());
    store.ChangePin(name, pin);
    Event(EventSeverity::Info,
          "Utente modificato: " + store.Find(name)->User.Name + ", nuovo PIN" + ByWhom());
}

void AccessControl::ChangeLevel(std::string_view name, UserLevel level)
{
    CheckManager();
    UserStore store(Database());
    store.ChangeLevel(name, level);
    const std::string kept = store.Find(name)->User.Name;
    Event(EventSeverity::Info, "Utente modificato: " + NameAndLevel(kept, level) + ByWhom());
    // The new level takes effect at once for a user who is logged in, without a new login.
    if (current_ && current_->Name == kept) {
        current_->Level = level;
    }
}

void AccessControl::RemoveUser(std::string_view name)
{
    CheckManager();
    UserStore store(Database());
    const auto user = store.Find(name);
    // An unknown name is refused before anything is removed.
    if (!user) {
        throw UserError("Utente sconosciuto: " + Trim(name));
    }
    store.Remove(name);
    Event(EventSeverity::Info,
          "Utente rimosso: " + NameAndLevel(user->User.Name, user->User.Level) + ByWhom());
    // Removing yourself ends your session.
    if (current_ && current_->Name == user->User.Name) {
        current_.reset();
    }
    // Recomputes levelsOn_, so removing the last user turns levels off.
    LevelsOn();
}

SqliteDatabase& AccessControl::Database()
{
    SqliteDatabase* db = users_.UserDatabase();
    if (!db) {
        // This is the error type Login and LevelsOn catch, so callers handle a missing database
        // like a failing one.
        throw LotDatabaseError(
            "Archivio dei lotti non disponibile: gli utenti non si possono gestire");
    }
    return *db;
}

void AccessControl::CheckManager()
{
    // While levels are off anyone may manage users, which is how the first user gets added.
    if (LevelsOn() && !(current_ && current_->Level == UserLevel::Tecnico)) {
        throw UserError("Solo un tecnico pu\xF2 gestire gli utenti");
    }
}

std::string AccessControl::ByWhom() const
{
    // Empty when nobody is logged in, so events then name no author.
    return current_ ? " da " + current_->Name : std::string();
}

void AccessControl::Event(EventSeverity severity, const std::string& text)
{
    events_.Record(EventKind::Access, severity, text);
}

}  // namespace ortavel
