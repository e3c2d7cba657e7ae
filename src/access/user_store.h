// The workstation's users in the lot database's "users" table: name, level, the PIN's hash,
// the count of wrong PINs and the lock they led to. Names are Windows-1252 here, as every text
// of the core, and UTF-8 in the file; they are unique regardless of letter case. Users stay on
// this machine: nothing of them goes to the packhouse server.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "access/user_level.h"
#include "lotdb/sqlite_database.h"
#include "platform/local_time.h"

namespace ortavel {

// A request refused by the rules (a name taken, empty or too long, a bad PIN, the last
// tecnico); what() is the Italian text the operator reads, in Windows-1252. A database that
// cannot be read or written throws LotDatabaseError instead (its text in UTF-8, as lotdb's).
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxUserNameLength = 20;

// The name as it would be kept (blanks around removed): 1 to 20 printable characters. Throws
// UserError, so that a dialogue can refuse a bad name before asking the PIN.
std::string CheckedUserName(std::string_view name);

struct UserRecord {
    std::string Name;  // as it was written when added
    UserLevel Level = UserLevel::Operatore;
    // Local time "YYYY-MM-DD HH:MM:SS" until which logins are refused; empty when never locked.
    std::string LockedUntil;

    // Whether logins are refused at that moment, and until when ("hh:mm:ss").
    bool LockedAt(const LocalDateTime& now) const;
    std::string LockEnd() const;

    bool operator==(const UserRecord&) const = default;
};

// What a login needs to check.
struct UserCredentials {
    UserRecord User;
    std::string PinHash;
    int Failures = 0;  // wrong PINs in a row since the last right one or lock
};

class UserStore {
public:
    explicit UserStore(SqliteDatabase& db);

    // Every user, by name regardless of case.
    std::vector<UserRecord> List();
    int Count();
    // The user of that name, any letter case; none when unknown.
    std::optional<UserCredentials> Find(std::string_view name);

    // Adds a user, giving the name as kept (blanks around removed). The first user must be a
    // tecnico, so that somebody can always manage the others. Throws UserError.
    std::string Add(std::string_view name, UserLevel level, std::string_view pin,
                    const LocalDateTime& now);
    // A new PIN also clears the wrong PINs and the lock: the tecnico's way to unlock a user.
    void ChangePin(std::string_view name, std::string_view pin);
    // Refuses to lower the last tecnico while other users remain.
    void ChangeLevel(std::string_view name, UserLevel level);
    // Refuses to remove the last tecnico while other users remain; removing the last user of
    // all is allowed and switches the levels off.
    void Remove(std::string_view name);
    // The wrong PINs in a row and the lock they led to ("" for none).
    void SetFailures(std::string_view name, int failures, std::string_view lockedUntil);

private:
    SqliteDatabase& db_;
};

}  // namespace ortavel
