// The sender that drains the lot database's outbox to the packhouse's PostgreSQL server: a
// thread of its own with its own SQLite connection, so the workstation never waits for the
// server. Each batch is applied on the server in one transaction that also moves the line's
// applied sequence number, and the rows are deleted locally only after that commit: a server
// that is down, slow, restarted or killed mid-batch loses nothing and doubles nothing.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace ortavel {

struct PackhouseServer {
    std::string ConnectionString;  // libpq's, as "[database]" server= gives it
    std::string Line;              // this line's name on the server
};

// What the workstation shows of the sender.
struct SenderStatus {
    int Waiting = 0;           // outbox rows not yet on the server
    bool Unreachable = false;  // rows have waited longer than the unreachable delay
    std::string LastError;     // the server's last refusal, for the log; empty after a success
};

// How often the sender looks and how it waits after a failure; tests shorten them.
struct SenderPace {
    std::chrono::milliseconds Look{5000};           // between rounds with nothing to send
    std::chrono::milliseconds FirstRetry{2000};     // after a failure, doubling each time...
    std::chrono::milliseconds LongestRetry{30000};  // ...up to this
    int BatchRows = 500;                            // outbox rows per server transaction
};

class PackhouseSender {
public:
    // How long stopping waits for the thread.
    static constexpr std::chrono::seconds kStopWait{2};

    // Starts draining the database file of the folder's lot database to the server. The
    // database must exist (the workstation opened it first).
    PackhouseSender(std::filesystem::path databaseFile, PackhouseServer server,
                    std::chrono::seconds unreachableAfter = std::chrono::minutes(3),
                    SenderPace pace = {});
    // Stop() unless it ran.
    ~PackhouseSender();
    PackhouseSender(const PackhouseSender&) = delete;
    PackhouseSender& operator=(const PackhouseSender&) = delete;

    // Ends the thread, asking the server to cancel the statement in progress, and waits for it
    // at most `wait`; what is not sent stays in the outbox for the next start. A thread still
    // busy then (a server that stopped answering while being connected to) is left to end by
    // itself: it owns everything it uses. Gives why it was left; empty when the thread ended.
    std::string Stop(std::chrono::milliseconds wait = kStopWait);

    // New outbox rows: the thread looks now instead of at its next round.
    void Wake();
    SenderStatus Status() const;

private:
    class Worker;

    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

}  // namespace ortavel
