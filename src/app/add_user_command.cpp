/*
 * Runs the terminal dialogue that adds one user to the working folder's lot database. AddUser asks
 * the name, the level and the PIN twice, in that order, stopping at the first bad answer, then
 * calls UserStore::Add and records an access event. AddUserFromTerminal turns every refusal or
 * error into a message on err and exit code 1. Refused texts are already UTF-8, while UserError
 * texts are Windows-1252 and converted as they are printed.
 */
#include "app/add_user_command.h"

#include <termios.h>
#include <unistd.h>

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "access/pin_hash.h"
#include "access/user_level.h"
#include "access/user_store.h"
#include "base/text.h"
#include "lotdb/archive_records.h"
#include "lotdb/event_store.h"
#include "lotdb/lot_database.h"
#include "platform/local_time.h"

namespace ortavel {

namespace {

// A refusal: its text goes to the terminal and the program ends with code 1.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The terminal's echo switched off while a PIN is typed; nothing when the input is a pipe.
class EchoOff {
public:
    EchoOff()
    {
        // Echo is changed only when stdin is a terminal whose settings could be read; saved_ keeps
        // those settings for the destructor.
        if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH applies the change once pending output is written and discards input not
            // yet read.
            active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff()
    {
        // Restoring in the destructor brings the echo back even when Ask throws.
        if (active_) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return active_; }

private:
    termios saved_{};
    bool active_ = false;
};

class NoProgress final : public LevellingProgress {
public:
    void Progress(int, int) override {}
};

std::string Ask(std::istream& in, std::ostream& out, std::string_view question)
{
    out << question << ' ' << std::flush;
    std::string answer;
    // End of input, as from an exhausted pipe, refuses the whole addition.
    if (!std::getline(in, answer)) {
        throw Refused("Risposta mancante: nessun utente aggiunto");
    }
    // Drops the carriage return that a line ending in CR LF leaves behind.
    if (!answer.empty() && answer.back() == '\r') {
        answer.pop_back();
    }
    return answer;
}

std::string AskPin(std::istream& in, std::ostream& out, std::string_view question)
{
    EchoOff echo;
    std::string pin = Ask(in, out, question);
    if (echo.Active()) {
        out << '\n';  // the Enter the terminal did not echo
    }
    return pin;
}

void AddUser(const std::filesystem::path& folder, std::istream& in, std::ostream& out)
{
    LotDatabase db(folder);
    if (db.Created()) {
        // The workstation imports the archive's lots into a file it makes; a file made here
        // must not take that away from it.
        NoProgress quiet;
        db.LevelWithArchive(ReadArchiveRecords(folder), quiet);
    }
    UserStore users(db.Sqlite());

    // The terminal's UTF-8 is converted before the check, so the length limit counts Windows-1252
    // characters.
    const std::string name = CheckedUserName(Utf8ToCp1252(Ask(in, out, "Nome:")));
    // Checked here so that a taken name is refused before any PIN is asked; Add checks again
    // inside its transaction.
    if (const auto taken = users.Find(name)) {
        throw Refused(Cp1252ToUtf8("Esiste gi\xE0 un utente " + taken->User.Name));
    }
    const std::string levelText = Ask(in, out, "Livello (operatore, capoturno, tecnico):");
    const auto level = UserLevelFromText(levelText);
    if (!level) {
        throw Refused("Livello sconosciuto: " + levelText + " (operatore, capoturno o tecnico)");
    }
    const std::string pin = AskPin(in, out, "PIN:");
    if (!ValidPin(pin)) {
        throw Refused(std::string(kBadPinText));
    }
    // The second reading switches the echo off again with its own EchoOff.
    if (AskPin(in, out, "Ripeti il PIN:") != pin) {
        throw Refused("I due PIN sono diversi: nessun utente aggiunto");
    }
    const LocalDateTime now = LocalNow();
    const std::string kept = users.Add(name, *level, pin, now);
    const std::string who = kept + " (" + std::string(UserLevelText(*level)) + ")";
    const StoredEvent added{
        .At = SortableDateTime(now),
        .Kind = EventKind::Access,
        .Severity = EventSeverity::Info,
        .Text = Cp1252ToUtf8("Utente aggiunto: " + who + " dalla riga di comando")};
    // Record takes a span; this one covers the single event.
    EventStore(db.Sqlite()).Record({&added, 1});
    out << Cp1252ToUtf8("Utente " + who + " aggiunto.") << '\n';
}

}  // namespace

int AddUserFromTerminal(const std::filesystem::path& workingFolder, std::istream& in,
                        std::ostream& out, std::ostream& err)
{
    try {
        AddUser(workingFolder, in, out);
        return 0;
    } catch (const Refused& refusal) {
        // The last prompt ends without a newline, so one is written before the reason goes to err.
        out << '\n';
        err << refusal.what() << '\n';
    } catch (const UserError& refusal) {
        out << '\n';
        err << Cp1252ToUtf8(refusal.what()) << '\n';
    } catch (const std::exception& error) {
        // The database or the archive could not be opened; their texts are UTF-8 already.
        out << '\n';
        err << error.what() << '\n';
    }
    return 1;
}

}  // namespace ortavel
