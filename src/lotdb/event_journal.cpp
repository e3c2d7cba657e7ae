#include "lotdb/event_journal.h"

#include <exception>
#include <utility>

#include "base/text.h"
#include "lotdb/lot_database.h"
#include "lotdb/lot_recorder.h"

namespace ortavel {

EventJournal::EventJournal(LotRecorder& lots, WallClock clock)
    : lots_(lots), clock_(std::move(clock))
{
}

void EventJournal::Record(EventKind kind, EventSeverity severity, std::string_view text)
{
    if (waiting_.size() >= kMaximumWaiting) {
        return;
    }
    try {
        waiting_.push_back({SortableDateTime(clock_()), kind, severity, Cp1252ToUtf8(text)});
    } catch (const std::exception&) {
        // Out of memory: the event is lost, the program goes on.
    }
}

void EventJournal::Flush()
{
    LotDatabase* database = lots_.Database();
    if (waiting_.empty() || database == nullptr) {
        return;
    }
    try {
        EventStore(database->Sqlite()).Record(waiting_);
    } catch (const LotDatabaseBusy&) {
        return;  // another connection writes: the next flush tries again
    } catch (const std::exception&) {
        // Lost with the database's trouble, which the lots' report already names.
    }
    waiting_.clear();
}

}  // namespace ortavel
