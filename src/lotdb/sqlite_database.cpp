/*
 * Wraps SQLite's C API so that every failure becomes a LotDatabase exception, chosen by Throw from
 * the result code. The connection turns on extended codes, a busy timeout and a progress handler
 * that reads interrupted_; Interrupt sets that flag and Resume clears it. Statements are compiled
 * once, bound, stepped and reset for reuse, and SqliteTransaction rolls back unless Commit
 * succeeded.
 */
#include "lotdb/sqlite_database.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "lotdb/lot_database.h"

namespace ortavel {

namespace {

// Virtual machine steps between two looks at Interrupt()'s flag: a few microseconds of work.
constexpr int kInterruptLookEvery = 1000;

// The error of SQLite's result code: a lock and an interruption are told apart from a failure.
[[noreturn]] void Throw(int code, const std::string& message)
{
    // Extended codes keep the primary code in their low byte, so every busy or interrupt variant
    // maps to one exception: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
            throw LotDatabaseBusy(message);
        case SQLITE_INTERRUPT:
            throw LotDatabaseInterrupted(message);
        default:
            throw LotDatabaseError(message);
    }
}

[[noreturn]] void Fail(sqlite3* db, std::string_view what)
{
    Throw(sqlite3_extended_errcode(db), std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file,
                               std::chrono::milliseconds busyWait)
{
    // With NOMUTEX the connection has no lock of its own, so it must stay on one thread at a time;
    // sqlite3_interrupt is the call meant for other threads.
    const int opened =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open usually still gives a handle that holds the reason and must be closed;
        // when there is none, the text for the result code is used.
        const std::string message =
            "Archivio dei lotti \"" + file.filename().string() +
            "\" non apribile: " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened));
        sqlite3_close(db_);
        db_ = nullptr;
        throw LotDatabaseError(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait.count()));
    // sqlite3_interrupt() alone stops only the statement running at that moment: the flag
    // looked at here also stops the ones started after it.
    sqlite3_progress_handler(
        db_, kInterruptLookEvery,
        [](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        &interrupted_);
}

SqliteDatabase::~SqliteDatabase()
{
    // close_v2 does not fail on statements still open: the connection closes when the last of them
    // is finalized.
    sqlite3_close_v2(db_);
}

void SqliteDatabase::Execute(std::string_view sql)
{
    char* error = nullptr;
    const std::string text(sql);
    if (const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
        code != SQLITE_OK) {
        // The message from sqlite3_exec is allocated by SQLite and must be released with
        // sqlite3_free; when there is none, the connection's own message is used.
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        Throw(code, "Archivio dei lotti: " + message);
    }
}

void SqliteDatabase::Interrupt()
{
    // The flag is set before the interrupt, so a statement that starts just after
    // sqlite3_interrupt has passed still meets the flag in the progress handler.
    interrupted_ = true;
    sqlite3_interrupt(db_);
}

void SqliteDatabase::Resume()
{
    interrupted_ = false;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql)
{
    return SqliteStatement(db_, sql);
}

std::int64_t SqliteDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int SqliteDatabase::Changes() const
{
    return sqlite3_changes(db_);
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db)
{
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        Fail(db_, "Archivio dei lotti");
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr))
{
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        Fail(db_, "Archivio dei lotti");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value)
{
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        Fail(db_, "Archivio dei lotti");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end as soon as Bind returns.
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        Fail(db_, "Archivio dei lotti");
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes)
{
    if (sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail(db_, "Archivio dei lotti");
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index)
{
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        Fail(db_, "Archivio dei lotti");
    }
    return *this;
}

bool SqliteStatement::Step()
{
    const int stepped = sqlite3_step(statement_);
    if (stepped == SQLITE_ROW) {
        return true;
    }
    if (stepped == SQLITE_DONE) {
        return false;
    }
    // Resetting before the throw leaves the statement ready to be stepped again with the same
    // bindings.
    sqlite3_reset(statement_);
    Fail(db_, "Archivio dei lotti");
}

void SqliteStatement::Run()
{
    while (Step()) {
    }
    Reset();
}

void SqliteStatement::Reset()
{
    sqlite3_reset(statement_);
    // Clearing the bindings sets every parameter to NULL, so each new use must bind all of them
    // again.
    sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::Text(int column) const
{
    const auto* text = sqlite3_column_text(statement_, column);
    // SQLite gives a null pointer for a NULL column, which reads here as empty text; IsNull tells
    // the two apart.
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string SqliteStatement::Blob(int column) const
{
    const void* bytes = sqlite3_column_blob(statement_, column);
    // A zero-length blob also comes back as a null pointer, so NULL and an empty blob both give an
    // empty string.
    if (bytes == nullptr) {
        return {};
    }
    return std::string(static_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db)
{
    // IMMEDIATE takes the write lock at once, so the busy wait happens here rather than at a write
    // halfway through the transaction.
    db_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!done_) {
        sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::Commit()
{
    // done_ is set only after COMMIT succeeds, so a COMMIT refused as busy leaves the destructor
    // to roll back.
    db_.Execute("COMMIT");
    done_ = true;
}

}  // namespace ortavel
