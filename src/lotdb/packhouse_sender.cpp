#include "lotdb/packhouse_sender.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "lotdb/lot_database.h"
#include "lotdb/packhouse_schema.h"
#include "lotdb/pg_connection.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {

namespace {

// libpq's settings unless the connection string gives its own: a server that does not answer
// is given up after a few seconds, so the thread is never stuck for long.
const std::vector<std::pair<std::string, std::string>> kConnectionDefaults = {
    {"connect_timeout", "5"},  {"keepalives_idle", "10"},       {"keepalives_interval", "5"},
    {"keepalives_count", "3"}, {"application_name", "ortavel"},
};

// Each kind of outbox row as the server applies it: $1 the line, $2 the payload. Lots go in
// runs: $2 is a JSON array of consecutive lot rows, one statement for them all.
constexpr std::string_view kInsertLots = R"sql(
INSERT INTO ortavel.lots(line, lot_uid, started_at, closed_at, closing, note_record, note_number,
  producer_code, producer_name, remark, bin_code, work_program, work_program_name,
  accounting_program, accounting_program_name, calibre_grams, exit_pieces, total_grams,
  total_pieces, bench_waste_grams, selection_waste_grams, hourly_quintals, cost_per_kg_lire)
SELECT $1, lot_uid, started_at, closed_at, closing, note_record, note_number, producer_code,
  producer_name, remark, bin_code, work_program, work_program_name, accounting_program,
  accounting_program_name, calibre_grams, exit_pieces, total_grams, total_pieces,
  bench_waste_grams, selection_waste_grams, hourly_quintals, cost_per_kg_lire
FROM jsonb_array_elements($2::jsonb) AS lot,
  jsonb_populate_record(NULL::ortavel.lots, lot)
ON CONFLICT (line, lot_uid) DO NOTHING
)sql";

constexpr std::string_view kUpsertNote = R"sql(
INSERT INTO ortavel.notes(line, record, program, note_date, note_time, note_number,
  producer_code, producer_name, remark, total_grams)
SELECT $1, record, program, note_date, note_time, note_number, producer_code, producer_name,
  remark, total_grams
FROM jsonb_populate_record(NULL::ortavel.notes, $2::jsonb)
ON CONFLICT (line, record) DO UPDATE SET program = EXCLUDED.program,
  note_date = EXCLUDED.note_date, note_time = EXCLUDED.note_time,
  note_number = EXCLUDED.note_number, producer_code = EXCLUDED.producer_code,
  producer_name = EXCLUDED.producer_name, remark = EXCLUDED.remark,
  total_grams = EXCLUDED.total_grams
)sql";

// The later records move up one place in two steps through negative numbers: one UPDATE
// moving them straight down would meet the primary key of the next record still in place.
constexpr std::string_view kRemoveNote = R"sql(
WITH removed AS (
  DELETE FROM ortavel.notes WHERE line = $1 AND record = ($2::jsonb->>'record')::integer
)
UPDATE ortavel.notes SET record = 1 - record
WHERE line = $1 AND record > ($2::jsonb->>'record')::integer
)sql";
constexpr std::string_view kRemoveNoteSettle =
    "UPDATE ortavel.notes SET record = -record WHERE line = $1 AND record < 0";

constexpr std::string_view kCountNotes =
    "DELETE FROM ortavel.notes WHERE line = $1 AND record > ($2::jsonb->>'count')::integer";

// "YYYY-MM-DD HH:MM:SS" of the local clock; nullopt when it is not one.
std::optional<std::chrono::system_clock::time_point> LocalTime(const std::string& text)
{
    std::tm parts{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6) {
        return std::nullopt;
    }
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    parts.tm_isdst = -1;
    const std::time_t time = std::mktime(&parts);
    if (time == -1) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(time);
}

// A deferred transaction for reading: unlike a write transaction it never keeps the
// workstation from writing.
class ReadTransaction {
public:
    explicit ReadTransaction(SqliteDatabase& db) : db_(db) { db_.Execute("BEGIN"); }
    ~ReadTransaction()
    {
        try {
            db_.Execute("COMMIT");
        } catch (const LotDatabaseError&) {
            // Nothing was written: a read that cannot end cleanly changes nothing.
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SqliteDatabase& db_;
};

}  // namespace

// The thread's side. The thread holds it too, so that a thread left to end by itself never
// touches anything freed.
class PackhouseSender::Worker {
public:
    Worker(std::filesystem::path databaseFile, PackhouseServer server,
           std::chrono::seconds unreachableAfter, SenderPace pace)
        : file_(std::move(databaseFile)),
          server_(std::move(server)),
          unreachableAfter_(unreachableAfter),
          pace_(pace)
    {
    }

    // The thread: sends until asked to stop.
    void Run();
    void Wake();
    SenderStatus Status() const;
    // Gives the way to cancel the server's statement in progress, if one can be.
    std::shared_ptr<const PgCancel> RequestStop();
    // True once Run() has returned; false when the time passed first.
    bool WaitEnded(std::chrono::milliseconds wait);
    // What the thread is at, for the log.
    std::string Doing() const;

private:
    struct Batch;
    enum class Activity { Waiting, Reading, Connecting, Sending };

    // Sends one batch; true when the outbox holds more.
    bool SendBatch();
    Batch ReadBatch();
    void ApplyOnServer(const Batch& batch);
    void Connect();
    void Disconnect();
    void SetActivity(Activity activity);
    // Sleeps until the time has passed, Wake() or a stop; false when stopping.
    bool Pause(std::chrono::milliseconds time);
    bool Stopping() const;

    const std::filesystem::path file_;
    const PackhouseServer server_;
    const std::chrono::seconds unreachableAfter_;
    const SenderPace pace_;

    // The thread's own.
    std::unique_ptr<SqliteDatabase> local_;
    std::unique_ptr<PgConnection> remote_;

    mutable std::mutex mutex_;
    std::condition_variable woken_;
    std::condition_variable ended_;
    bool stopping_ = false;
    bool wakeUp_ = false;
    bool hasEnded_ = false;
    Activity activity_ = Activity::Waiting;
    std::shared_ptr<const PgCancel> cancel_;  // while connected
    int waiting_ = 0;
    // When the oldest waiting row was queued, by the local clock.
    std::optional<std::chrono::system_clock::time_point> oldestQueued_;
    // The last batch the server committed: rows that wait while batches go through are being
    // sent, not stuck.
    std::optional<std::chrono::steady_clock::time_point> lastSent_;
    std::string lastError_;
};

struct PackhouseSender::Worker::Batch {
    struct Row {
        std::int64_t Seq = 0;
        std::string Kind;
        std::string Payload;
    };
    std::string DatabaseId;
    std::vector<Row> Rows;
};

PackhouseSender::PackhouseSender(std::filesystem::path databaseFile, PackhouseServer server,
                                 std::chrono::seconds unreachableAfter, SenderPace pace)
    : worker_(std::make_shared<Worker>(std::move(databaseFile), std::move(server), unreachableAfter,
                                       pace)),
      thread_([worker = worker_] { worker->Run(); })
{
}

PackhouseSender::~PackhouseSender()
{
    Stop();
}

std::string PackhouseSender::Stop(std::chrono::milliseconds wait)
{
    if (!thread_.joinable()) {
        return {};
    }
    if (const std::shared_ptr<const PgCancel> cancel = worker_->RequestStop()) {
        // A server that stopped answering may not answer the cancel request either: it goes
        // from a thread of its own, which owns what it uses.
        std::thread([cancel] { cancel->Cancel(); }).detach();
    }
    if (worker_->WaitEnded(wait)) {
        thread_.join();
        return {};
    }
    thread_.detach();
    return "Invio al database centrale non terminato entro " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s (" +
           worker_->Doing() + "): lasciato terminare da solo";
}

void PackhouseSender::Wake()
{
    worker_->Wake();
}

SenderStatus PackhouseSender::Status() const
{
    return worker_->Status();
}

void PackhouseSender::Worker::Wake()
{
    {
        std::lock_guard lock(mutex_);
        wakeUp_ = true;
    }
    woken_.notify_all();
}

SenderStatus PackhouseSender::Worker::Status() const
{
    std::lock_guard lock(mutex_);
    SenderStatus status;
    status.Waiting = waiting_;
    status.LastError = lastError_;
    const bool waitedLong =
        oldestQueued_ && std::chrono::system_clock::now() - *oldestQueued_ > unreachableAfter_;
    const bool sentLately =
        lastSent_ && std::chrono::steady_clock::now() - *lastSent_ <= unreachableAfter_;
    status.Unreachable = waiting_ > 0 && waitedLong && !sentLately;
    return status;
}

std::shared_ptr<const PgCancel> PackhouseSender::Worker::RequestStop()
{
    std::shared_ptr<const PgCancel> cancel;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        cancel = cancel_;
    }
    woken_.notify_all();
    return cancel;
}

bool PackhouseSender::Worker::WaitEnded(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, wait, [this] { return hasEnded_; });
}

std::string PackhouseSender::Worker::Doing() const
{
    std::lock_guard lock(mutex_);
    switch (activity_) {
        case Activity::Reading:
            return "lettura dell'archivio dei lotti";
        case Activity::Connecting:
            return "connessione al server";
        case Activity::Sending:
            return "invio al server";
        case Activity::Waiting:
            break;
    }
    return "in attesa";
}

void PackhouseSender::Worker::SetActivity(Activity activity)
{
    std::lock_guard lock(mutex_);
    activity_ = activity;
}

void PackhouseSender::Worker::Run()
{
    std::chrono::milliseconds retry = pace_.FirstRetry;
    while (!Stopping()) {
        bool more = false;
        try {
            more = SendBatch();
            retry = pace_.FirstRetry;
        } catch (const std::exception& error) {
            // The server or the local file failed: start again from fresh connections later,
            // the rows stay in the outbox.
            Disconnect();
            {
                std::lock_guard lock(mutex_);
                lastError_ = error.what();
            }
            if (!Pause(retry)) {
                break;
            }
            retry = std::min(retry * 2, pace_.LongestRetry);
            continue;
        }
        if (!more && !Pause(pace_.Look)) {
            break;
        }
    }
    // Closed here, so that a thread left to end by itself closes its own connections.
    Disconnect();
    {
        std::lock_guard lock(mutex_);
        hasEnded_ = true;
    }
    ended_.notify_all();
}

void PackhouseSender::Worker::Disconnect()
{
    {
        std::lock_guard lock(mutex_);
        cancel_.reset();
    }
    remote_.reset();
    local_.reset();
}

bool PackhouseSender::Worker::SendBatch()
{
    SetActivity(Activity::Reading);
    if (!local_) {
        local_ = std::make_unique<SqliteDatabase>(file_);
    }
    const Batch batch = ReadBatch();
    if (batch.Rows.empty() || Stopping()) {
        SetActivity(Activity::Waiting);
        return false;
    }
    if (!remote_) {
        SetActivity(Activity::Connecting);
        Connect();
    }
    if (Stopping()) {
        return false;
    }
    SetActivity(Activity::Sending);
    ApplyOnServer(batch);
    SetActivity(Activity::Reading);
    // Only now that the server has them: a crash before this line leaves rows the server
    // skips by their sequence numbers.
    local_->Prepare("DELETE FROM outbox WHERE seq <= ?").Bind(1, batch.Rows.back().Seq).Run();
    {
        std::lock_guard lock(mutex_);
        lastSent_ = std::chrono::steady_clock::now();
        lastError_.clear();
        // Until the next round counts again: the ones sent are no longer waiting.
        waiting_ = std::max(0, waiting_ - static_cast<int>(batch.Rows.size()));
    }
    return static_cast<int>(batch.Rows.size()) == pace_.BatchRows;
}

PackhouseSender::Worker::Batch PackhouseSender::Worker::ReadBatch()
{
    Batch batch;
    int waiting = 0;
    std::string oldest;
    {
        // One read transaction: the rows, the count and the identity as of one moment.
        const ReadTransaction read(*local_);
        SqliteStatement identity =
            local_->Prepare("SELECT value FROM meta WHERE key = 'database_id'");
        if (identity.Step()) {
            batch.DatabaseId = identity.Text(0);
        }
        SqliteStatement summary = local_->Prepare("SELECT count(*), min(queued_at) FROM outbox");
        if (summary.Step()) {
            waiting = static_cast<int>(summary.Integer(0));
            oldest = summary.IsNull(1) ? std::string() : summary.Text(1);
        }
        SqliteStatement rows =
            local_->Prepare("SELECT seq, kind, payload FROM outbox ORDER BY seq LIMIT ?");
        rows.Bind(1, static_cast<std::int64_t>(pace_.BatchRows));
        while (rows.Step()) {
            batch.Rows.push_back({rows.Integer(0), rows.Text(1), rows.Text(2)});
        }
    }
    {
        std::lock_guard lock(mutex_);
        waiting_ = waiting;
        oldestQueued_ = LocalTime(oldest);
    }
    if (!batch.Rows.empty() && batch.DatabaseId.empty()) {
        throw LotDatabaseError("Archivio dei lotti senza identità: impossibile inviarlo");
    }
    return batch;
}

void PackhouseSender::Worker::Connect()
{
    remote_ = std::make_unique<PgConnection>(server_.ConnectionString, kConnectionDefaults);
    {
        std::lock_guard lock(mutex_);
        cancel_ = remote_->Canceller();
    }
    PreparePackhouseSchema(*remote_);
}

void PackhouseSender::Worker::ApplyOnServer(const Batch& batch)
{
    PgConnection& server = *remote_;
    PgTransaction transaction(server);
    server.Execute(
        "INSERT INTO ortavel.lines(line, database_id, applied_seq) VALUES ($1, $2, 0) "
        "ON CONFLICT (line) DO NOTHING",
        {server_.Line, batch.DatabaseId});
    const PgResult line = server.Execute(
        "SELECT database_id, applied_seq FROM ortavel.lines WHERE line = $1 FOR UPDATE",
        {server_.Line});
    long long applied = line.Integer(0, 1);
    if (line.Text(0, 0) != batch.DatabaseId) {
        // A rebuilt local database numbers its outbox from the start again.
        applied = 0;
    }
    std::string lots;
    const auto sendLots = [&] {
        if (!lots.empty()) {
            server.Execute(kInsertLots, {server_.Line, "[" + lots + "]"});
            lots.clear();
        }
    };
    for (const Batch::Row& row : batch.Rows) {
        if (row.Seq <= applied) {
            continue;
        }
        if (row.Kind == "lot") {
            lots += lots.empty() ? "" : ",";
            lots += row.Payload;
            continue;
        }
        sendLots();
        const std::vector<std::optional<std::string>> parameters = {server_.Line, row.Payload};
        if (row.Kind == "note") {
            server.Execute(kUpsertNote, parameters);
        } else if (row.Kind == "note_removed") {
            server.Execute(kRemoveNote, parameters);
            server.Execute(kRemoveNoteSettle, {server_.Line});
        } else if (row.Kind == "notes_count") {
            server.Execute(kCountNotes, parameters);
        } else {
            throw LotDatabaseError("Riga in uscita di tipo sconosciuto: \"" + row.Kind + "\"");
        }
    }
    sendLots();
    server.Execute(
        "UPDATE ortavel.lines SET database_id = $2, applied_seq = GREATEST($3::bigint, $4::bigint) "
        "WHERE line = $1",
        {server_.Line, batch.DatabaseId, std::to_string(applied),
         std::to_string(batch.Rows.back().Seq)});
    transaction.Commit();
}

bool PackhouseSender::Worker::Pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(mutex_);
    activity_ = Activity::Waiting;
    woken_.wait_for(lock, time, [this] { return stopping_ || wakeUp_; });
    wakeUp_ = false;
    return !stopping_;
}

bool PackhouseSender::Worker::Stopping() const
{
    std::lock_guard lock(mutex_);
    return stopping_;
}

}  // namespace ortavel
