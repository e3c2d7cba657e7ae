#include "lotdb/ui/background_query.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "lotdb/lot_database.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {

// Shared by the helper and its thread; the thread's reference keeps it alive after the helper
// is gone. The connection is the thread's alone: the helper reaches it only under the mutex,
// to interrupt it.
struct BackgroundQuery::Worker {
    explicit Worker(std::filesystem::path file) : File(std::move(file)) {}

    void Run();
    // The query taken, or none when the helper is gone.
    std::optional<Query> Take();
    void Interrupt()
    {
        if (Connection != nullptr) {
            Connection->Interrupt();
        }
    }

    const std::filesystem::path File;
    std::mutex Mutex;
    std::condition_variable Woken;
    std::optional<Query> Next;
    BackgroundQuery* Helper = nullptr;  // null once it is gone
    bool Running = false;
    bool Cancelled = false;                // the query running answers nothing
    SqliteDatabase* Connection = nullptr;  // while a query runs
};

std::optional<BackgroundQuery::Query> BackgroundQuery::Worker::Take()
{
    std::unique_lock lock(Mutex);
    Woken.wait(lock, [this] { return Helper == nullptr || Next; });
    if (Helper == nullptr) {
        return std::nullopt;
    }
    Running = true;
    Cancelled = false;
    return *std::exchange(Next, std::nullopt);
}

void BackgroundQuery::Worker::Run()
{
    std::unique_ptr<SqliteDatabase> db;
    while (std::optional<Query> query = Take()) {
        Answer answer;
        std::string error;
        try {
            if (!db) {
                db = std::make_unique<SqliteDatabase>(File);
            }
            bool cancelled = false;
            {
                const std::lock_guard lock(Mutex);
                cancelled = Cancelled || Helper == nullptr;
                Connection = db.get();
                db->Resume();
            }
            if (!cancelled) {
                answer = (*query)(*db);
            }
        } catch (const LotDatabaseInterrupted&) {
            // Stopped on purpose: nobody waits for it.
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        const std::lock_guard lock(Mutex);
        Connection = nullptr;
        Running = false;
        if (Helper == nullptr) {
            return;
        }
        if (Cancelled) {
            answer = nullptr;
            error.clear();
        }
        // Posted while the helper is known to live: it drops the call if it goes before.
        QMetaObject::invokeMethod(
            Helper,
            [helper = Helper, answer = std::move(answer), error = std::move(error)] {
                helper->Finished(answer, error);
            },
            Qt::QueuedConnection);
    }
}

BackgroundQuery::BackgroundQuery(std::filesystem::path file, QueryFailures& failures,
                                 QObject* parent)
    : QObject(parent), worker_(std::make_shared<Worker>(std::move(file))), failures_(failures)
{
    worker_->Helper = this;
    std::thread([worker = worker_] { worker->Run(); }).detach();
}

BackgroundQuery::~BackgroundQuery()
{
    {
        const std::lock_guard lock(worker_->Mutex);
        worker_->Helper = nullptr;
        worker_->Next.reset();
        worker_->Interrupt();
    }
    worker_->Woken.notify_all();
}

void BackgroundQuery::Ask(Query query)
{
    {
        const std::lock_guard lock(worker_->Mutex);
        if (!worker_->Next) {
            ++unfinished_;
        }
        worker_->Next = std::move(query);
    }
    worker_->Woken.notify_all();
}

void BackgroundQuery::Cancel()
{
    const std::lock_guard lock(worker_->Mutex);
    if (worker_->Next) {
        worker_->Next.reset();
        --unfinished_;
    }
    if (worker_->Running) {
        worker_->Cancelled = true;
        worker_->Interrupt();
    }
}

bool BackgroundQuery::Waiting() const
{
    const std::lock_guard lock(worker_->Mutex);
    return worker_->Next.has_value();
}

void BackgroundQuery::Finished(const Answer& answer, const std::string& error)
{
    --unfinished_;
    if (!error.empty()) {
        failures_.QueryFailed(error);
    } else if (answer) {
        answer();
    }
}

}  // namespace ortavel
