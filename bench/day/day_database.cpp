/*
 * Checks the local lotti.db of a day's run against the archive's records and against the central
 * PostgreSQL server. ReconcileDatabase counts lots, closing kinds, notes and outbox rows, then
 * ReconcileMirror compares each archive record with its mirrored bytes and its lot rows, and
 * ReconcileServer compares the line's lots and notes on the server with the local ones in both
 * directions. Each mismatch becomes one Italian line in Discrepancies, and a server failure
 * becomes one line instead of ending the check. WaitForEmptyOutbox polls the outbox count through
 * the rig until it reaches zero or the limit passes.
 */
#include "day_database.h"

#include <map>
#include <set>
#include <tuple>

#include "day_rig.h"
#include "lotdb/archive_records.h"
#include "lotdb/lot_database.h"
#include "lotdb/pg_connection.h"
#include "lotdb/sqlite_database.h"

namespace ortavel::day {
namespace {

using namespace std::chrono_literals;

// Gap between outbox counts while WaitForEmptyOutbox waits.
constexpr auto kOutboxPoll = 500ms;

// What the server keeps of a mirrored note.
using NoteFields = std::tuple<std::string, std::string, std::string>;  // number, name, grams

std::filesystem::path DatabaseFile(const std::filesystem::path& folder)
{
    return folder / kLotDatabaseFileName;
}

// Reads the first column of the first row; a query with no row gives 0.
int Count(SqliteDatabase& db, std::string_view sql)
{
    SqliteStatement count = db.Prepare(sql);
    return count.Step() ? static_cast<int>(count.Integer(0)) : 0;
}

std::string Note(int record)
{
    return "bolla " + std::to_string(record);
}

// Every record of "bolle.dat" mirrored with its bytes and named by a lot row, and no more.
void ReconcileMirror(SqliteDatabase& db, const std::vector<std::string>& records,
                     std::vector<std::string>& found)
{
    SqliteStatement mirror = db.Prepare("SELECT bytes FROM notes WHERE record = ?1");
    SqliteStatement lots = db.Prepare("SELECT count(*) FROM lots WHERE note_record = ?1");
    // Records are numbered from 1, so record n is compared with records[n - 1].
    for (int record = 1; record <= static_cast<int>(records.size()); ++record) {
        mirror.Reset();
        mirror.Bind(1, std::int64_t{record});
        // A missing copy gets one message and skips the byte comparison; the lot check below runs
        // either way.
        if (!mirror.Step()) {
            found.push_back("lotti.db: manca la copia della " + Note(record));
        } else if (mirror.Blob(0) != records[static_cast<std::size_t>(record - 1)]) {
            found.push_back("lotti.db: la copia della " + Note(record) +
                            " non ha gli stessi byte di bolle.dat");
        }
        lots.Reset();
        lots.Bind(1, std::int64_t{record});
        // No result row and a count of zero both mean no lot names the record.
        if (!lots.Step() || lots.Integer(0) == 0) {
            found.push_back("lotti.db: nessuna partita registrata nella " + Note(record));
        }
    }
    // Finds mirror rows the archive cannot hold: with 3 records, rows numbered 4 and 0 give "2
    // copie".
    SqliteStatement beyond = db.Prepare("SELECT count(*) FROM notes WHERE record > ?1 OR record < 1");
    beyond.Bind(1, static_cast<std::int64_t>(records.size()));
    if (beyond.Step() && beyond.Integer(0) > 0) {
        found.push_back("lotti.db: " + std::to_string(beyond.Integer(0)) +
                        " copie di bolle che bolle.dat non ha (" + std::to_string(records.size()) +
                        " record)");
    }
}

// The line's lots on the server are the local ones, each once; its notes are the mirror's.
void ReconcileServer(SqliteDatabase& db, const std::string& serverConnection,
                     std::string_view line, DatabaseReconciliation& result)
{
    std::set<std::string> local;
    for (SqliteStatement uids = db.Prepare("SELECT lot_uid FROM lots"); uids.Step();) {
        local.insert(uids.Text(0));
    }
    std::map<int, NoteFields> mirrored;
    for (SqliteStatement notes =
             db.Prepare("SELECT record, note_number, producer_name, total_grams FROM notes");
         notes.Step();) {
        // Grams are turned into text so the tuple compares with the server's text column.
        mirrored[static_cast<int>(notes.Integer(0))] = {notes.Text(1), notes.Text(2),
                                                         std::to_string(notes.Integer(3))};
    }

    PgConnection server(serverConnection);
    const std::string name(line);
    const PgResult lots = server.Execute(
        "SELECT lot_uid, count(*) FROM ortavel.lots WHERE line = $1 GROUP BY lot_uid", {name});
    std::set<std::string> remote;
    for (int row = 0; row < lots.Rows(); ++row) {
        const std::string uid = lots.Text(row, 0);
        remote.insert(uid);
        // Adds each row's count, so a lot stored twice adds 2 to ServerLots and one duplicate
        // message.
        result.Figures.ServerLots += static_cast<int>(lots.Integer(row, 1));
        if (lots.Integer(row, 1) > 1) {
            result.Discrepancies.push_back("server centrale: la partita " + uid + " c'è " +
                                           lots.Text(row, 1) + " volte");
        }
        if (!local.contains(uid)) {
            result.Discrepancies.push_back("server centrale: la partita " + uid +
                                           " non è in lotti.db");
        }
    }
    // The reverse direction: local lots the server lacks.
    for (const std::string& uid : local) {
        if (!remote.contains(uid)) {
            result.Discrepancies.push_back("server centrale: manca la partita " + uid);
        }
    }

    const PgResult notes = server.Execute(
        "SELECT record, note_number, producer_name, total_grams FROM ortavel.notes "
        "WHERE line = $1",
        {name});
    // Counts server rows, duplicates included; the map below keeps only the last row of a repeated
    // record.
    result.Figures.ServerNotes = notes.Rows();
    std::map<int, NoteFields> received;
    for (int row = 0; row < notes.Rows(); ++row) {
        received[static_cast<int>(notes.Integer(row, 0))] = {notes.Text(row, 1), notes.Text(row, 2),
                                                              notes.Text(row, 3)};
    }
    // Number, producer name and grams must all match as text.
    for (const auto& [record, fields] : mirrored) {
        const auto there = received.find(record);
        if (there == received.end()) {
            result.Discrepancies.push_back("server centrale: manca la " + Note(record));
        } else if (there->second != fields) {
            result.Discrepancies.push_back("server centrale: la " + Note(record) +
                                           " non è quella di lotti.db");
        }
    }
    // Server notes that lotti.db does not mirror.
    for (const auto& [record, fields] : received) {
        if (!mirrored.contains(record)) {
            result.Discrepancies.push_back("server centrale: la " + Note(record) +
                                           " non è in lotti.db");
        }
    }
}

}  // namespace

int OutboxRows(const std::filesystem::path& folder)
{
    SqliteDatabase db(DatabaseFile(folder));
    return Count(db, "SELECT count(*) FROM outbox");
}

bool WaitForEmptyOutbox(DayRig& rig, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A count of zero returns true at once; the deadline is only checked while rows remain, once
    // per pause.
    while (OutboxRows(rig.Folder()) > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        rig.Pause(kOutboxPoll);
    }
    return true;
}

DatabaseReconciliation ReconcileDatabase(const std::filesystem::path& folder,
                                         const std::string& serverConnection,
                                         std::string_view line)
{
    DatabaseReconciliation result;
    // Without the file, only this discrepancy is reported and all figures stay at their defaults.
    if (!std::filesystem::exists(DatabaseFile(folder))) {
        result.Discrepancies.push_back("lotti.db non c'è");
        return result;
    }
    SqliteDatabase db(DatabaseFile(folder));
    DatabaseFigures& figures = result.Figures;
    figures.Lots = Count(db, "SELECT count(*) FROM lots");
    figures.ByCountdown = Count(db, "SELECT count(*) FROM lots WHERE closing = 'cassone'");
    figures.ByOperator = Count(db, "SELECT count(*) FROM lots WHERE closing = 'operatore'");
    figures.Notes = Count(db, "SELECT count(*) FROM notes");
    figures.Waiting = Count(db, "SELECT count(*) FROM outbox");
    // Waiting rows are reported but the checks go on.
    if (figures.Waiting > 0) {
        result.Discrepancies.push_back("lotti.db: " + std::to_string(figures.Waiting) +
                                       " righe ancora da inviare al server centrale");
    }
    ReconcileMirror(db, ReadArchiveRecords(folder), result.Discrepancies);
    // Only the server part is guarded; a PgError there leaves the local figures and discrepancies
    // in place.
    try {
        ReconcileServer(db, serverConnection, line, result);
    } catch (const PgError& error) {
        // libpq's messages run over several lines; the day's report keeps one per discrepancy.
        const std::string reason = error.what();
        // With no newline, find gives npos and the whole message is kept.
        result.Discrepancies.push_back("server centrale: " + reason.substr(0, reason.find('\n')));
    }
    return result;
}

}  // namespace ortavel::day
