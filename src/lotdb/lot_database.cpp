#include "lotdb/lot_database.h"

#include <sqlite3.h>

#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "lotdb/archive_records.h"
#include "lotdb/lot_schema.h"
#include "lotdb/outbox_payload.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {

namespace {

namespace fs = std::filesystem;

// "OrtL" in SQLite's header: the file is a lot database of this program.
constexpr std::int64_t kApplicationId = 0x4F72744C;
constexpr std::string_view kDamagedSuffix = ".danneggiato";
constexpr int kProgressEvery = 1000;
// Each commit flushes the write-ahead log, so a power loss keeps every lot recorded: recording a
// lot then takes 1.5 to 2.6 ms in the benchmark on a busy machine, within its 5 ms. A large import
// leaves a large log: past a checkpoint it is cut back to 16 MB.
constexpr std::string_view kSettings =
    "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=16777216;";

std::string RandomHex()
{
    static thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    for (int word = 0; word < 2; ++word) {
        std::uint64_t bits = generator();
        for (int digit = 0; digit < 16; ++digit) {
            hex += kDigits[bits & 0xF];
            bits >>= 4;
        }
    }
    return hex;
}

// One value of a pragma read straight from SQLite, so that a damaged file tells its result
// code rather than a message.
struct PragmaValue {
    int Code = SQLITE_OK;
    std::string Text;
};

PragmaValue ReadPragma(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    PragmaValue value;
    value.Code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (value.Code == SQLITE_OK) {
        value.Code = sqlite3_step(statement);
        if (value.Code == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            value.Text = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            value.Code = SQLITE_OK;
        } else if (value.Code == SQLITE_DONE) {
            value.Code = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return value;
}

// What a result code of SQLite says of the file's contents; empty when it tells of no damage.
std::string DamageOfCode(int code)
{
    switch (code & 0xFF) {
        case SQLITE_NOTADB:
            return "non è un database SQLite";
        case SQLITE_CORRUPT:
            return "controllo di integrità fallito";
        default:
            return {};
    }
}

std::string FileName(const fs::path& file)
{
    return "\"" + file.filename().string() + "\"";
}

// Why the file cannot serve as our database; empty when it can. A file of a newer program, or
// one that cannot be read for another reason than its contents, throws instead: moving it aside
// would lose what is in it.
std::string DamageOf(SqliteDatabase& db, const fs::path& file)
{
    const auto fail = [&file](const PragmaValue& value) -> std::string {
        if (std::string damage = DamageOfCode(value.Code); !damage.empty()) {
            return damage;
        }
        if ((value.Code & 0xFF) == SQLITE_BUSY) {
            throw LotDatabaseBusy("Archivio dei lotti " + FileName(file) +
                                  " occupato: " + sqlite3_errstr(value.Code));
        }
        throw LotDatabaseError("Archivio dei lotti " + FileName(file) +
                               " non leggibile: " + sqlite3_errstr(value.Code));
    };
    const PragmaValue application = ReadPragma(db.Handle(), "PRAGMA application_id");
    if (application.Code != SQLITE_OK) {
        return fail(application);
    }
    const PragmaValue version = ReadPragma(db.Handle(), "PRAGMA user_version");
    if (version.Code != SQLITE_OK) {
        return fail(version);
    }
    const PragmaValue tables = ReadPragma(db.Handle(), "SELECT count(*) FROM sqlite_master");
    if (tables.Code != SQLITE_OK) {
        return fail(tables);
    }
    const bool empty = application.Text == "0" && version.Text == "0" && tables.Text == "0";
    if (!empty && application.Text != std::to_string(kApplicationId)) {
        return "non è un archivio dei lotti di questo programma";
    }
    if (std::stoll(version.Text) > static_cast<long long>(LotSchemaSteps().size())) {
        throw LotDatabaseError("Archivio dei lotti " + FileName(file) +
                               " scritto da una versione più recente del programma (versione " +
                               version.Text + "): aggiornare il programma");
    }
    const PragmaValue check = ReadPragma(db.Handle(), "PRAGMA quick_check");
    if (check.Code != SQLITE_OK) {
        return fail(check);
    }
    if (check.Text != "ok") {
        return "controllo di integrità fallito (" + check.Text + ")";
    }
    return {};
}

void RemoveIfThere(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix)
{
    return fs::path(file.string() + std::string(suffix));
}

// The write-ahead log and its index belong to the file moved aside, not to the one made anew.
void RemoveCompanions(const fs::path& file)
{
    RemoveIfThere(WithSuffix(file, "-wal"));
    RemoveIfThere(WithSuffix(file, "-shm"));
}

// Brings the file from its version to ours, a step per transaction; a new file also gets our
// application id and its identity with the first step. Gives the version it had.
int Migrate(SqliteDatabase& db)
{
    const auto steps = LotSchemaSteps();
    auto read = db.Prepare("PRAGMA user_version");
    read.Step();
    const auto from = static_cast<std::size_t>(read.Integer(0));
    read.Reset();
    for (std::size_t version = from; version < steps.size(); ++version) {
        SqliteTransaction transaction(db);
        db.Execute(steps[version]);
        if (version == 0) {
            db.Execute("PRAGMA application_id=" + std::to_string(kApplicationId));
            db.Prepare("INSERT INTO meta(key, value) VALUES('database_id', ?1)")
                .Bind(1, RandomHex())
                .Run();
        }
        db.Execute("PRAGMA user_version=" + std::to_string(version + 1));
        transaction.Commit();
    }
    return static_cast<int>(from);
}

std::optional<std::string> MirroredBytes(SqliteDatabase& db, int record)
{
    auto read = db.Prepare("SELECT bytes FROM notes WHERE record = ?1");
    read.Bind(1, std::int64_t{record});
    if (!read.Step()) {
        return std::nullopt;
    }
    return read.Blob(0);
}

}  // namespace

// Prepared once: a levelling of 100 000 notes runs each of them hundreds of thousands of times.
struct LotDatabase::Statements {
    explicit Statements(SqliteDatabase& db)
        : QueueOutbox(
              db.Prepare("INSERT INTO outbox(kind, payload, queued_at) "
                         "VALUES(?1, ?2, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))")),
          InsertLot(db.Prepare(
              "INSERT INTO lots(lot_uid, started_at, closed_at, closing, note_record, "
              "note_number, producer_code, producer_name, remark, bin_code, work_program, "
              "work_program_name, accounting_program, accounting_program_name, calibre_grams, "
              "exit_pieces, total_grams, total_pieces, bench_waste_grams, "
              "selection_waste_grams, hourly_quintals, cost_per_kg_lire) "
              "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
              "?17, ?18, ?19, ?20, ?21, ?22)")),
          MirrorNote(db.Prepare(
              "INSERT OR REPLACE INTO notes(record, bytes, program, note_date, note_time, "
              "note_number, producer_code, producer_name, remark, total_grams) "
              "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"))
    {
    }

    SqliteStatement QueueOutbox;
    SqliteStatement InsertLot;
    SqliteStatement MirrorNote;
};

void LotDatabase::QueueOutbox(std::string_view kind, const std::string& payload)
{
    statements_->QueueOutbox.Bind(1, kind).Bind(2, payload).Run();
}

void LotDatabase::InsertLot(const ClosedLot& lot)
{
    statements_->InsertLot.Bind(1, lot.LotUid)
        .Bind(2, lot.StartedAt)
        .Bind(3, lot.ClosedAt)
        .Bind(4, ClosingKindText(lot.Closing))
        .Bind(5, std::int64_t{lot.NoteRecord})
        .Bind(6, lot.NoteNumber)
        .Bind(7, lot.ProducerCode)
        .Bind(8, lot.ProducerName)
        .Bind(9, lot.Remark)
        .Bind(10, lot.BinCode)
        .Bind(11, std::int64_t{lot.WorkProgram})
        .Bind(12, lot.WorkProgramName)
        .Bind(13, std::int64_t{lot.AccountingProgram})
        .Bind(14, lot.AccountingProgramName)
        .Bind(15, CalibreGramsJson(lot))
        .Bind(16, ExitPiecesJson(lot))
        .Bind(17, std::int64_t{lot.TotalGrams})
        .Bind(18, std::int64_t{lot.TotalPieces})
        .Bind(19, std::int64_t{lot.BenchWasteGrams})
        .Bind(20, std::int64_t{lot.SelectionWasteGrams})
        .Bind(21, FiniteOrZero(lot.HourlyQuintals))
        .Bind(22, FiniteOrZero(lot.CostPerKgLire))
        .Run();
    QueueOutbox(kOutboxLot, LotPayload(lot));
}

void LotDatabase::MirrorNote(int record, std::string_view bytes)
{
    const MirroredNote note = MirroredNoteOf(record, bytes);
    statements_->MirrorNote.Bind(1, std::int64_t{record})
        .BindBlob(2, bytes)
        .Bind(3, std::int64_t{note.Program})
        .Bind(4, note.NoteDate)
        .Bind(5, note.NoteTime)
        .Bind(6, note.NoteNumber)
        .Bind(7, note.ProducerCode)
        .Bind(8, note.ProducerName)
        .Bind(9, note.Remark)
        .Bind(10, std::int64_t{note.TotalGrams})
        .Run();
    QueueOutbox(kOutboxNote, NotePayload(note));
}

LotDatabase::LotDatabase(const std::filesystem::path& folder, std::chrono::milliseconds busyWait)
    : file_(folder / kLotDatabaseFileName)
{
    db_ = std::make_unique<SqliteDatabase>(file_, busyWait);
    if (const std::string damage = DamageOf(*db_, file_); !damage.empty()) {
        db_.reset();
        const fs::path aside = WithSuffix(file_, kDamagedSuffix);
        std::error_code error;
        fs::rename(file_, aside, error);
        if (error) {
            throw LotDatabaseError("Archivio dei lotti " + FileName(file_) + " danneggiato (" +
                                   damage + ") e non spostabile: " + error.message());
        }
        RemoveCompanions(file_);
        problem_ = "Archivio dei lotti " + FileName(file_) + " danneggiato (" + damage +
                   "): messo da parte come " + FileName(aside) +
                   ", i lotti vengono ricostruiti da \"bolle.dat\"";
        db_ = std::make_unique<SqliteDatabase>(file_, busyWait);
    }
    if (ReadPragma(db_->Handle(), "PRAGMA journal_mode=WAL").Text != "wal") {
        throw LotDatabaseError("Archivio dei lotti " + FileName(file_) +
                               ": modalità WAL non disponibile");
    }
    db_->Execute(kSettings);
    const int fromVersion = Migrate(*db_);
    statements_ = std::make_unique<Statements>(*db_);
    auto id = db_->Prepare("SELECT value FROM meta WHERE key = 'database_id'");
    if (id.Step()) {
        databaseId_ = id.Text(0);
    }
    created_ = fromVersion == 0;
    pendingArchiveLots_ = created_;
}

LotDatabase::~LotDatabase() = default;

std::string LotDatabase::DatabaseId() const
{
    return databaseId_;
}

std::string LotDatabase::RecordClosedLot(const ClosedLot& lot, std::string_view noteRecordBytes)
{
    ClosedLot recorded = lot;
    if (recorded.LotUid.empty()) {
        recorded.LotUid = RandomHex();
    }
    SqliteTransaction transaction(*db_);
    InsertLot(recorded);
    if (!noteRecordBytes.empty() && recorded.NoteRecord >= 1 &&
        MirroredBytes(*db_, recorded.NoteRecord) != noteRecordBytes) {
        MirrorNote(recorded.NoteRecord, noteRecordBytes);
    }
    transaction.Commit();
    return recorded.LotUid;
}

void LotDatabase::NoteWritten(int record, std::string_view bytes)
{
    SqliteTransaction transaction(*db_);
    if (MirroredBytes(*db_, record) == bytes) {
        return;
    }
    MirrorNote(record, bytes);
    transaction.Commit();
}

void LotDatabase::NoteRemoved(int record)
{
    SqliteTransaction transaction(*db_);
    db_->Prepare("DELETE FROM notes WHERE record = ?1").Bind(1, std::int64_t{record}).Run();
    if (db_->Changes() == 0) {
        return;
    }
    // Moved up in two passes through negative numbers, so that no record ever lands on one
    // still waiting to move, whatever order SQLite updates the rows in.
    db_->Prepare("UPDATE notes SET record = -(record - 1) WHERE record > ?1")
        .Bind(1, std::int64_t{record})
        .Run();
    db_->Execute("UPDATE notes SET record = -record WHERE record < 0");
    QueueOutbox(kOutboxNoteRemoved, NoteRemovedPayload(record));
    transaction.Commit();
}

int LotDatabase::LevelWithArchive(std::span<const std::string> records, LevellingProgress& progress)
{
    const int total = static_cast<int>(records.size());
    SqliteTransaction transaction(*db_);
    std::vector<std::string> mirror;
    mirror.reserve(records.size());
    auto read = db_->Prepare(
        "SELECT record, bytes FROM notes WHERE record BETWEEN 1 AND ?1 "
        "ORDER BY record");
    read.Bind(1, std::int64_t{total});
    while (read.Step()) {
        mirror.resize(static_cast<std::size_t>(read.Integer(0)));
        mirror.back() = read.Blob(1);
    }
    // A lot recorded before the levelling (kept while the database could not be written, then
    // caught up) already stands for its note: the note is not made into a lot a second time.
    auto named = db_->Prepare("SELECT 1 FROM lots WHERE note_record = ?1 LIMIT 1");
    const auto hasLot = [&named](int record) {
        named.Bind(1, std::int64_t{record});
        const bool found = named.Step();
        named.Reset();
        return found;
    };
    // Only the import of the archive into a new file says how far it got: levelling a file that
    // follows the archive is quick and shows nothing.
    const bool importing = pendingArchiveLots_;
    int changed = 0;
    for (int record = 1; record <= total; ++record) {
        const std::string& bytes = records[static_cast<std::size_t>(record - 1)];
        if (static_cast<std::size_t>(record) > mirror.size() ||
            mirror[static_cast<std::size_t>(record - 1)] != bytes) {
            MirrorNote(record, bytes);
            ++changed;
        }
        if (pendingArchiveLots_ && !hasLot(record)) {
            if (const auto lot = ArchivedLot(databaseId_, record, bytes)) {
                InsertLot(*lot);
            }
        }
        if (importing && record % kProgressEvery == 0) {
            progress.Progress(record, total);
        }
    }
    db_->Prepare("DELETE FROM notes WHERE record > ?1").Bind(1, std::int64_t{total}).Run();
    if (const int vanished = db_->Changes(); vanished > 0) {
        QueueOutbox(kOutboxNotesCount, NotesCountPayload(total));
        changed += vanished;
    }
    transaction.Commit();
    pendingArchiveLots_ = false;
    if (importing) {
        progress.Progress(total, total);
    }
    return changed;
}

int LotDatabase::OutboxCount() const
{
    auto count = db_->Prepare("SELECT count(*) FROM outbox");
    count.Step();
    return static_cast<int>(count.Integer(0));
}

std::string LotDatabase::OldestOutboxTime() const
{
    auto oldest = db_->Prepare("SELECT queued_at FROM outbox ORDER BY seq LIMIT 1");
    return oldest.Step() ? oldest.Text(0) : std::string();
}

}  // namespace ortavel
