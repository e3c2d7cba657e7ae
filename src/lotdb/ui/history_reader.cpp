#include "lotdb/ui/history_reader.h"

#include <QThread>
#include <exception>
#include <memory>
#include <utility>

#include "lotdb/sqlite_database.h"

namespace ortavel {

HistoryReader::HistoryReader(std::filesystem::path file, QObject* parent)
    : QObject(parent), file_(std::move(file))
{
}

HistoryReader::~HistoryReader()
{
    if (thread_ != nullptr) {
        thread_->wait();
        delete thread_;
    }
}

void HistoryReader::Read(HistoryRequest request)
{
    // A request for the hours alone does not drop the lots still waiting to be read.
    if (!request.Filter && next_) {
        request.Filter = std::move(next_->Filter);
    }
    next_ = std::move(request);
    if (thread_ == nullptr) {
        StartNext();
    }
}

void HistoryReader::StartNext()
{
    if (!next_) {
        return;
    }
    const HistoryRequest request = *std::exchange(next_, std::nullopt);
    auto answer = std::make_shared<HistoryAnswer>();
    thread_ = QThread::create([file = file_, request, answer] {
        try {
            SqliteDatabase db(file);
            if (request.Filter) {
                answer->Lots = ReadHistory(db, *request.Filter);
            }
            answer->HourlyDay = request.HourlyDay;
            answer->HourlyKilograms = HourlyKilograms(db, request.HourlyDay);
        } catch (const std::exception& error) {
            answer->Error = error.what();
        }
    });
    connect(thread_, &QThread::finished, this, [this, answer] {
        thread_->deleteLater();
        thread_ = nullptr;
        answer_ = std::move(*answer);
        emit Answered();
        StartNext();
    });
    thread_->start();
}

}  // namespace ortavel
