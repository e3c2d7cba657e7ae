// The sender that drains the lot database's outbox to the packhouse's PostgreSQL server: a
// thread of its own with its own SQLite connection, so the workstation never waits for the
// server. Each batch is applied on the server in one transaction that also moves the line's
// applied sequence number, and the rows are deleted locally only after that commit: a server
// that is down, slow, restarted or killed mid-batch loses nothing and doubles nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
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

class PackhouseSender {
public:
    // Starts draining the database file of the folder's lot database to the server. The
    // database must exist (the workstation opened it first).
    PackhouseSender(std::filesystem::path databaseFile, PackhouseServer server,
                    std::chrono::seconds unreachableAfter = std::chrono::minutes(3));
    // Stops the thread; what is not sent stays in the outbox for the next start.
    ~PackhouseSender();
    PackhouseSender(const PackhouseSender&) = delete;
    PackhouseSender& operator=(const PackhouseSender&) = delete;

    // New outbox rows: the thread looks now instead of at its next round.
    void Wake();
    SenderStatus Status() const;
};

}  // namespace ortavel
