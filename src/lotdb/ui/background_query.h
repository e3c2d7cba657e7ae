// The lot database's views query on a connection of their own in a worker thread, so that the
// window never waits for the file. One query runs at a time; the latest request replaces one that
// has not started yet. Closing a view never waits either: destroying the helper interrupts the
// query running, and the worker, which owns its connection and the queries it was handed, ends
// by itself.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace ortavel {

class SqliteDatabase;

// Told why a query failed (the database's text), on the helper's thread; the view that asked
// answers. An interrupted query neither answers nor fails.
class QueryFailures {
public:
    virtual void QueryFailed(const std::string& error) = 0;

protected:
    ~QueryFailures() = default;
};

class BackgroundQuery : public QObject {
public:
    // What a query hands back, run on the helper's thread once the query ended.
    using Answer = std::function<void()>;
    // Runs on the worker's connection and touches nothing of whoever asked: the worker may
    // outlive them. Only the Answer it gives may use them, as it runs on the helper's thread
    // and never once the helper is gone.
    using Query = std::function<Answer(SqliteDatabase&)>;

    BackgroundQuery(std::filesystem::path file, QueryFailures& failures, QObject* parent);
    ~BackgroundQuery() override;
    BackgroundQuery(const BackgroundQuery&) = delete;
    BackgroundQuery& operator=(const BackgroundQuery&) = delete;

    void Ask(Query query);
    // Interrupts the query running and drops the one waiting.
    void Cancel();
    // A query waits for the one running.
    bool Waiting() const;
    // A query runs or waits, or its answer has not been handed over yet.
    bool Busy() const { return unfinished_ > 0; }

private:
    struct Worker;

    // One query asked ended: its answer or its failure, if any, is handed over.
    void Finished(const Answer& answer, const std::string& error);

    std::shared_ptr<Worker> worker_;
    QueryFailures& failures_;
    int unfinished_ = 0;
};

}  // namespace ortavel
