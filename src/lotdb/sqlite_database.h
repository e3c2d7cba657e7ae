// A small RAII wrapper of SQLite's C API: a connection, prepared statements with bound
// parameters, and transactions that roll back unless committed. Errors throw LotDatabaseError
// with SQLite's message (LotDatabaseBusy and LotDatabaseInterrupted for a lock that did not
// end in time and a query stopped on purpose).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ortavel {

class SqliteStatement;

// How long a connection waits for another connection's write to end before giving up with
// LotDatabaseBusy. The window's thread waits a frame at most and keeps its write for later; a
// worker thread can wait for the other's commit.
inline constexpr std::chrono::milliseconds kFrameBusyWait{20};
inline constexpr std::chrono::milliseconds kWorkerBusyWait{5000};

class SqliteDatabase {
public:
    // Opens (creating when missing) the file with a busy wait, so that connections wait for
    // each other's short writes instead of failing. The journal mode and the rest are the
    // owner's to set.
    explicit SqliteDatabase(const std::filesystem::path& file,
                            std::chrono::milliseconds busyWait = kWorkerBusyWait);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one or more statements without results.
    void Execute(std::string_view sql);
    SqliteStatement Prepare(std::string_view sql);
    std::int64_t LastInsertId() const;
    int Changes() const;
    sqlite3* Handle() const { return db_; }

    // Safe from any thread while the connection is open: the statement running ends with
    // LotDatabaseInterrupted, and so does any later one that runs more than a moment, until
    // Resume(); an interruption that comes between two statements is not lost.
    void Interrupt();
    void Resume();

private:
    sqlite3* db_ = nullptr;
    std::atomic<bool> interrupted_{false};
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::string_view bytes);
    SqliteStatement& BindNull(int index);
    // True while a row is there to read; false when done.
    bool Step();
    // Steps a statement that gives no rows, then resets it for the next bindings.
    void Run();
    void Reset();

    // Columns count from 0.
    bool IsNull(int column) const;
    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE on construction, ROLLBACK on destruction unless Commit() ran.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteDatabase& db_;
    bool done_ = false;
};

}  // namespace ortavel
