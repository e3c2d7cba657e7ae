// The lot database of the working folder ("lotti.db", SQLite in WAL mode): the closed lots, a
// mirror of "bolle.dat" and the outbox of the packhouse server, each change in one transaction.
// "bolle.dat" stays the record of truth: the database follows it and is rebuilt from it.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lotdb/closed_lot.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {

inline constexpr std::string_view kLotDatabaseFileName = "lotti.db";

// A database that could not be read or written; what() is the Italian text the log and the
// status bar show.
class LotDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another connection's write held the file longer than this connection waits: nothing is wrong
// with the database, the write can be tried again.
class LotDatabaseBusy : public LotDatabaseError {
public:
    using LotDatabaseError::LotDatabaseError;
};

// The query was stopped by SqliteDatabase::Interrupt(): whoever stopped it wants no answer.
class LotDatabaseInterrupted : public LotDatabaseError {
public:
    using LotDatabaseError::LotDatabaseError;
};

// Where a long levelling (the first import of "bolle.dat") says how far it got.
class LevellingProgress {
public:
    virtual void Progress(int done, int total) = 0;

protected:
    ~LevellingProgress() = default;
};

class LotDatabase {
public:
    // Opens the folder's database, making it when missing and migrating an older one. A file
    // that is not a database of ours, or is damaged, is moved aside as "lotti.db.danneggiato"
    // (replacing an earlier one) and a new database made: Problem() then says so, and
    // the next levelling rebuilds it from "bolle.dat". Throws LotDatabaseError when no database
    // can be made at all (an unwritable folder). `busyWait` is how long each write waits for
    // another connection's (SqliteDatabase).
    explicit LotDatabase(const std::filesystem::path& folder,
                         std::chrono::milliseconds busyWait = kWorkerBusyWait);
    ~LotDatabase();
    LotDatabase(const LotDatabase&) = delete;
    LotDatabase& operator=(const LotDatabase&) = delete;

    // The file was made now (missing, or damaged and moved aside): the next levelling also makes
    // a lot row ("archivio") for every note it finds.
    bool Created() const { return created_; }
    // Why a damaged file was moved aside; empty when none was.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& File() const { return file_; }
    // The random identity made with the file.
    std::string DatabaseId() const;

    // Every call below is one transaction, whole or not at all; a failure throws
    // LotDatabaseError and leaves the database as it was.

    // The lot's row (a fresh LotUid when it has none), the mirror of the record it was stored
    // under (its 195 bytes; none when the lot was not archived, nothing when the mirror holds
    // them already) and their outbox rows.
    // Gives the lot's uid.
    std::string RecordClosedLot(const ClosedLot& lot, std::string_view noteRecordBytes = {});
    // "bolle.dat" record n was written (stored, edited, appended) with these 195 bytes.
    void NoteWritten(int record, std::string_view bytes);
    // Record n was removed from "bolle.dat" and the later ones moved up.
    void NoteRemoved(int record);
    // Brings the mirror level with the whole archive (its records in order, 195 bytes each):
    // changed, new and vanished records, with their outbox rows. After Created(), also a lot
    // row per note. Gives how many records it changed.
    int LevelWithArchive(std::span<const std::string> records, LevellingProgress& progress);

    // The outbox: how many rows wait and the queue time of the oldest ("" when empty).
    int OutboxCount() const;
    std::string OldestOutboxTime() const;

    // The connection, for the history's queries on the same thread.
    SqliteDatabase& Sqlite() const { return *db_; }

private:
    struct Statements;

    void QueueOutbox(std::string_view kind, const std::string& payload);
    // The lot's row and its outbox row.
    void InsertLot(const ClosedLot& lot);
    // Record n's mirror row, replacing any, and its outbox row.
    void MirrorNote(int record, std::string_view bytes);

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<Statements> statements_;
    bool created_ = false;
    // The levelling after a made file still owes a lot row per note.
    bool pendingArchiveLots_ = false;
    std::string problem_;
    std::string databaseId_;
};

}  // namespace ortavel
