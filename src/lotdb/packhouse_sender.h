// The sender that drains the lot database's outbox to the packhouse's PostgreSQL server: a
// thread of its own with its own SQLite connection, so the workstation never waits for the
// server. Each batch is applied on the server in one transaction that also moves the line's
// applied sequence number, and the rows are deleted locally only after that commit: a server
// that is down, slow, restarted or killed mid-batch loses nothing and doubles nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ortavel {

struct PackhouseServer {
    std::string ConnectionString;  // libpq's, as "[database]" server= gives it
    std::string Line;              // this line's name on the server
};

// What the workstation shows of the sender.
struct SenderStatus {
    int Waiting = 0;          // outbox rows not yet on the server
    bool Unreachable = false;  // rows have waited longer than the unreachable delay
    std::string LastError;    // the server's last refusal, for the log; empty after a success
};

// How often the sender looks and how it waits after a failure; tests shorten them.
struct SenderPace {
    std::chrono::milliseconds Look{5000};          // between rounds with nothing to send
    std::chrono::milliseconds FirstRetry{2000};    // after a failure, doubling each time...
    std::chrono::milliseconds LongestRetry{30000};  // ...up to this
    int BatchRows = 500;                           // outbox rows per server transaction
};

class PgConnection;
class SqliteDatabase;

class PackhouseSender {
public:
    // Starts draining the database file of the folder's lot database to the server. The
    // database must exist (the workstation opened it first).
    PackhouseSender(std::filesystem::path databaseFile, PackhouseServer server,
                    std::chrono::seconds unreachableAfter = std::chrono::minutes(3),
                    SenderPace pace = {});
    // Stops the thread; what is not sent stays in the outbox for the next start.
    ~PackhouseSender();
    PackhouseSender(const PackhouseSender&) = delete;
    PackhouseSender& operator=(const PackhouseSender&) = delete;

    // New outbox rows: the thread looks now instead of at its next round.
    void Wake();
    SenderStatus Status() const;

private:
    struct Batch;

    void Run();
    // Sends one batch; true when the outbox holds more.
    bool SendBatch();
    Batch ReadBatch();
    void ApplyOnServer(const Batch& batch);
    void Connect();
    // Sleeps until the time has passed, Wake() or the destructor; false when stopping.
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
    bool stopping_ = false;
    bool wakeUp_ = false;
    int waiting_ = 0;
    // When the oldest waiting row was queued, by the local clock.
    std::optional<std::chrono::system_clock::time_point> oldestQueued_;
    // The last batch the server committed: rows that wait while batches go through are being
    // sent, not stuck.
    std::optional<std::chrono::steady_clock::time_point> lastSent_;
    std::string lastError_;

    std::thread thread_;
};

}  // namespace ortavel
