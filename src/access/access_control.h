// Who is logged in at the workstation, and what the menu lets them do. The levels are on while
// the lot database holds at least one user (read each time, so a user added from the command
// line while the program runs counts); with no users, or no database, every entry is open and
// nothing is asked, as before users existed. Every login, refusal, logout and guarded action
// is an event of kind "accesso" with the user's name. Texts are Windows-1252, as every Ui text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/user_level.h"
#include "access/user_store.h"
#include "operator/event_sink.h"
#include "operator/main_menu.h"
#include "platform/local_time.h"

namespace ortavel {

class LotRecorder;
class SqliteDatabase;

// Where the users live: the lot database's connection now, or null while none is open. The
// workstation's database can be reopened after trouble, so it is asked each time.
class UserDatabaseSource {
public:
    virtual SqliteDatabase* UserDatabase() = 0;

protected:
    ~UserDatabaseSource() = default;
};

// The workstation's source: the recorder's database, when it has one open.
class RecorderUserDatabase final : public UserDatabaseSource {
public:
    explicit RecorderUserDatabase(const LotRecorder& recorder) : recorder_(recorder) {}
    SqliteDatabase* UserDatabase() override;

private:
    const LotRecorder& recorder_;
};

inline constexpr int kMaxWrongPins = 5;
inline constexpr int kLockSeconds = 60;
inline constexpr int kIdleLogoutMinutes = 5;

struct CurrentUser {
    std::string Name;
    UserLevel Level = UserLevel::Operatore;
};

struct LoginOutcome {
    bool Accepted = false;
    // What the login view shows: "PIN errato: ancora 3 tentativi", "Utente bloccato fino alle
    // 10:31:05", "Utente sconosciuto"; on success "Accesso: Mario (tecnico)".
    std::string Text;
};

class AccessControl {
public:
    AccessControl(UserDatabaseSource& users, WallClock clock, EventSink& events);

    // At least one user is defined (and the database is there).
    bool LevelsOn();
    std::optional<CurrentUser> Current() const { return current_; }

    // Five wrong PINs in a row lock the user for a minute; a locked user is refused without
    // looking at the PIN. A right PIN clears the count and replaces whoever was logged in.
    LoginOutcome Login(std::string_view name, std::string_view pin);
    // "Esci utente"; nothing when nobody is logged in.
    void Logout();

    // The entry needs more than an operatore.
    static bool Guarded(MenuItem item);
    // The entry is open: levels off, an operatore's entry, or a user of enough level logged in.
    bool Allows(MenuItem item);
    // The guarded action ran, under the current user's name ("Mario (tecnico):
    // Servizio/Installazione/Calibratrice"); nothing when nobody is logged in.
    void RecordAction(MenuItem item);
    // A guarded action ended: the idle minutes count again from now, so a long calibration in
    // one view is not cut short.
    void ActionDone();
    // From the timer: true when the user was logged out now for 5 idle minutes.
    bool Tick();
    // "Mario (tecnico)" for the status bar; empty when nobody is logged in.
    std::string StatusText() const;

    // The "Utenti" view's calls: each needs a tecnico logged in (or the levels off), records
    // its event ("Utente aggiunto: Anna (capoturno) da Mario") and throws UserError with the
    // Italian text when refused, LotDatabaseError when the database fails or is missing.
    std::vector<UserRecord> Users();
    void AddUser(std::string_view name, UserLevel level, std::string_view pin);
    void ChangePin(std::string_view name, std::string_view pin);
    void ChangeLevel(std::string_view name, UserLevel level);
    void RemoveUser(std::string_view name);

private:
    SqliteDatabase& Database();
    void CheckManager();
    std::string ByWhom() const;
    void Event(EventSeverity severity, const std::string& text);

    UserDatabaseSource& users_;
    WallClock clock_;
    EventSink& events_;
    std::optional<CurrentUser> current_;
    std::int64_t lastActionSeconds_ = 0;
    bool levelsOn_ = false;
};

}  // namespace ortavel
