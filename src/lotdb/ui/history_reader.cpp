/*
 * Runs the history's reads through a BackgroundQuery. Read builds one query that reads the lots
 * when a filter is given and always reads the day's hourly kilograms. Both an answer and a failure
 * end in Show, which stores answer_ and emits Answered, so a reader of Answer() after the signal
 * finds either the data or a non-empty Error.
 */
#include "lotdb/ui/history_reader.h"

#include <utility>

#include "lotdb/sqlite_database.h"
#include "lotdb/ui/background_query.h"

namespace ortavel {

HistoryReader::HistoryReader(std::filesystem::path file, QObject* parent)
    : QObject(parent), query_(new BackgroundQuery(std::move(file), *this, this))
{
}

void HistoryReader::QueryFailed(const std::string& error)
{
    HistoryAnswer failed;
    failed.Error = error;
    Show(std::move(failed));
}

HistoryReader::~HistoryReader() = default;

void HistoryReader::Read(HistoryRequest request)
{
    // A request for the hours alone does not drop the lots still waiting to be read.
    if (!request.Filter && query_->Waiting()) {
        // asked_ is the latest request, which is the one still waiting, so its filter carries
        // over; if it had none either, none stays.
        request.Filter = asked_.Filter;
    }
    asked_ = request;
    query_->Ask([this, request](SqliteDatabase& db) -> BackgroundQuery::Answer {
        HistoryAnswer answer;
        if (request.Filter) {
            answer.Lots = ReadHistory(db, *request.Filter);
        }
        answer.HourlyDay = request.HourlyDay;
        answer.HourlyKilograms = HourlyKilograms(db, request.HourlyDay);
        return [this, answer = std::move(answer)]() mutable { Show(std::move(answer)); };
    });
}

bool HistoryReader::Busy() const
{
    return query_->Busy();
}

void HistoryReader::Show(HistoryAnswer answer)
{
    answer_ = std::move(answer);
    emit Answered();
}

}  // namespace ortavel
