/*
 * Keeps the workstation's users in the "users" table and enforces the rules on them. Each change,
 * and each lookup by name, first reads the whole table through ReadAll, converting names to
 * Windows-1252, and finds the user in C++ with a match that ignores letter case; the stored
 * spelling it finds is then converted back to UTF-8 and bound in the statement's WHERE, so the SQL
 * matches exactly. Each change runs its read, its checks and its write inside one
 * SqliteTransaction, and Commit is reached only when no check has thrown.
 */
#include "access/user_store.h"

#include <algorithm>

#include "access/pin_hash.h"
#include "base/text.h"

namespace ortavel {

namespace {

constexpr std::string_view kLastTecnicoText = "Deve restare almeno un tecnico";

// Windows-1252's printable characters: no control codes and none of its five unassigned ones.
bool Printable(char c)
{
    // Casting to unsigned char makes the bytes of the code page's upper half compare as 0x80 to
    // 0xFF rather than as negative values, so they can pass the test.
    const auto code = static_cast<unsigned char>(c);
    return code >= 0x20 && code != 0x7F && code != 0x81 && code != 0x8D && code != 0x8F &&
           code != 0x90 && code != 0x9D;
}

}  // namespace

bool UserRecord::LockedAt(const LocalDateTime& now) const
{
    // The format "YYYY-MM-DD HH:MM:SS" is fixed-width with the largest unit first, so a plain
    // string comparison orders two moments; the lock holds while now sorts strictly before its end
    // and is over from that second on.
    return !LockedUntil.empty() && SortableDateTime(now) < LockedUntil;
}

std::string UserRecord::LockEnd() const
{
    // kTimeStart is 11, the date and its blank: a 19-character stored value leaves its last 8
    // characters, "hh:mm:ss", while a value of 11 characters or fewer is returned whole.
    constexpr std::size_t kTimeStart = std::string_view("yyyy-mm-dd ").size();
    return LockedUntil.size() > kTimeStart ? LockedUntil.substr(kTimeStart) : LockedUntil;
}

std::string CheckedUserName(std::string_view name)
{
    // Blanks are removed before any check, so a name of blanks alone counts as empty and the
    // length is measured without them.
    std::string trimmed = Trim(name);
    if (trimmed.empty()) {
        throw UserError("Manca il nome dell'utente");
    }
    // The limit counts bytes, which in Windows-1252 are also characters: a name of 21 is refused,
    // one of 20 kept.
    if (trimmed.size() > kMaxUserNameLength) {
        throw UserError("Il nome dell'utente pu\xF2 avere al massimo " +
                        std::to_string(kMaxUserNameLength) + " caratteri");
    }
    if (!std::all_of(trimmed.begin(), trimmed.end(), Printable)) {
        throw UserError("Il nome dell'utente contiene caratteri non ammessi");
    }
    return trimmed;
}

namespace {

void CheckPin(std::string_view pin)
{
    if (!ValidPin(pin)) {
        throw UserError(std::string(kBadPinText));
    }
}

UserLevel LevelOf(const std::string& text)
{
    // Only this program writes the column; an unknown text grants the least.
    return UserLevelFromText(text).value_or(UserLevel::Operatore);
}

std::vector<UserCredentials> ReadAll(SqliteDatabase& db)
{
    auto select =
        db.Prepare("SELECT name, level, locked_until, pin_hash, failures FROM users ORDER BY name");
    std::vector<UserCredentials> users;
    while (select.Step()) {
        // The file holds UTF-8 and the core Windows-1252, so each name is converted as it is read;
        // the lock end and the hash are copied as they are.
        users.push_back({.User = {.Name = Utf8ToCp1252(select.Text(0)),
                                  .Level = LevelOf(select.Text(1)),
                                  .LockedUntil = select.Text(2)},
                         .PinHash = select.Text(3),
                         .Failures = static_cast<int>(select.Integer(4))});
    }
    return users;
}

// SQLite folds the case of ASCII alone; the accented letters of Windows-1252 are folded here.
std::optional<UserCredentials> FindIn(const std::vector<UserCredentials>& users,
                                      std::string_view name)
{
    const std::string trimmed = Trim(name);
    // A linear scan in which the first name equal ignoring case wins; Add refuses a name that
    // matches an existing one this way.
    const auto found = std::find_if(users.begin(), users.end(), [&](const UserCredentials& user) {
        return EqualsIgnoreCase(user.User.Name, trimmed);
    });
    if (found == users.end()) {
        return std::nullopt;
    }
    return *found;
}

UserCredentials Existing(const std::vector<UserCredentials>& users, std::string_view name)
{
    auto user = FindIn(users, name);
    if (!user) {
        throw UserError("Utente sconosciuto: " + Trim(name));
    }
    return *user;
}

int Tecnici(const std::vector<UserCredentials>& users)
{
    return static_cast<int>(std::count_if(users.begin(), users.end(), [](const auto& user) {
        return user.User.Level == UserLevel::Tecnico;
    }));
}

}  // namespace

UserStore::UserStore(SqliteDatabase& db) : db_(db) {}

std::vector<UserRecord> UserStore::List()
{
    std::vector<UserRecord> users;
    for (auto& user : ReadAll(db_)) {
        users.push_back(std::move(user.User));
    }
    // Comparing the names in upper case sorts "anna" among the A's rather than after every
    // capital; the stable sort keeps names that are equal once folded in the order they were read.
    std::stable_sort(users.begin(), users.end(), [](const UserRecord& a, const UserRecord& b) {
        return ToUpperCp1252(a.Name) < ToUpperCp1252(b.Name);
    });
    return users;
}

int UserStore::Count()
{
    auto count = db_.Prepare("SELECT count(*) FROM users");
    count.Step();
    return static_cast<int>(count.Integer(0));
}

std::optional<UserCredentials> UserStore::Find(std::string_view name)
{
    return FindIn(ReadAll(db_), name);
}

std::string UserStore::Add(std::string_view name, UserLevel level, std::string_view pin,
                           const LocalDateTime& now)
{
    std::string kept = CheckedUserName(name);
    CheckPin(pin);
    // Slow on purpose: done before the transaction so that it holds no lock meanwhile.
    const std::string hash = HashPin(pin);
    SqliteTransaction transaction(db_);
    const auto users = ReadAll(db_);
    if (auto taken = FindIn(users, kept)) {
        throw UserError("Esiste gi\xE0 un utente " + taken->User.Name);
    }
    // The list is empty only before the first user, so this rule applies to that add alone: an
    // operatore or capoturno is refused there, a tecnico accepted.
    if (users.empty() && level != UserLevel::Tecnico) {
        throw UserError("Il primo utente deve essere un tecnico");
    }
    db_.Prepare("INSERT INTO users(name, level, pin_hash, created_at) VALUES(?, ?, ?, ?)")
        .Bind(1, Cp1252ToUtf8(kept))
        .Bind(2, UserLevelText(level))
        .Bind(3, hash)
        .Bind(4, SortableDateTime(now))
        .Run();
    transaction.Commit();
    return kept;
}

void UserStore::ChangePin(std::string_view name, std::string_view pin)
{
    CheckPin(pin);
    const std::string hash = HashPin(pin);
    SqliteTransaction transaction(db_);
    const auto user = Existing(ReadAll(db_), name);
    // Clearing failures and locked_until in the same statement as the new hash is what makes a new
    // PIN unlock the user.
    db_.Prepare("UPDATE users SET pin_hash = ?, failures = 0, locked_until = '' WHERE name = ?")
        .Bind(1, hash)
        .Bind(2, Cp1252ToUtf8(user.User.Name))
        .Run();
    transaction.Commit();
}

void UserStore::ChangeLevel(std::string_view name, UserLevel level)
{
    SqliteTransaction transaction(db_);
    const auto users = ReadAll(db_);
    const auto user = Existing(users, name);
    // Only lowering a tecnico can reduce the count: with two tecnici one may become capoturno,
    // with one the change is refused, and a tecnico kept as tecnico always passes.
    if (user.User.Level == UserLevel::Tecnico && level != UserLevel::Tecnico &&
        Tecnici(users) == 1) {
        throw UserError(std::string(kLastTecnicoText));
    }
    db_.Prepare("UPDATE users SET level = ? WHERE name = ?")
        .Bind(1, UserLevelText(level))
        .Bind(2, Cp1252ToUtf8(user.User.Name))
        .Run();
    transaction.Commit();
}

void UserStore::Remove(std::string_view name)
{
    SqliteTransaction transaction(db_);
    const auto users = ReadAll(db_);
    const auto user = Existing(users, name);
    // The size test lets the only user of all be removed: a table holding just one tecnico becomes
    // empty, while with that tecnico and one operatore the tecnico's removal is refused.
    if (user.User.Level == UserLevel::Tecnico && Tecnici(users) == 1 && users.size() > 1) {
        throw UserError(std::string(kLastTecnicoText));
    }
    db_.Prepare("DELETE FROM users WHERE name = ?").Bind(1, Cp1252ToUtf8(user.User.Name)).Run();
    transaction.Commit();
}

void UserStore::SetFailures(std::string_view name, int failures, std::string_view lockedUntil)
{
    SqliteTransaction transaction(db_);
    // Existing maps the given spelling to the stored one, so an unknown name throws UserError
    // instead of updating no row.
    const auto user = Existing(ReadAll(db_), name);
    db_.Prepare("UPDATE users SET failures = ?, locked_until = ? WHERE name = ?")
        .Bind(1, static_cast<std::int64_t>(failures))
        .Bind(2, lockedUntil)
        .Bind(3, Cp1252ToUtf8(user.User.Name))
        .Run();
    transaction.Commit();
}

}  // namespace ortavel
