// The program's events as the lot database keeps them: written in batches on the workstation's
// connection, read newest first through filters by the "Eventi" view and the console.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lotdb/sqlite_database.h"
#include "operator/event_sink.h"

namespace ortavel {

struct StoredEvent {
    std::string At;  // local time, "YYYY-MM-DD HH:MM:SS"
    EventKind Kind = EventKind::Program;
    EventSeverity Severity = EventSeverity::Info;
    std::string Text;  // UTF-8

    bool operator==(const StoredEvent&) const = default;
};

// More than anyone reads in a table, few enough to read in a blink.
inline constexpr int kEventQueryLimit = 5000;

// Events from the first day to the last, both included ("YYYY-MM-DD"; either left empty opens
// that end), of one kind or all, at least as serious as the minimum, whose text holds the given
// part (any letter case of A to Z); at most Limit of them, the newest.
struct EventFilter {
    std::string FirstDay;
    std::string LastDay;
    std::optional<EventKind> Kind;
    EventSeverity MinimumSeverity = EventSeverity::Info;
    std::string Text;
    int Limit = kEventQueryLimit;
};

class EventStore {
public:
    explicit EventStore(SqliteDatabase& db);

    // One transaction for the lot, so that a burst costs one write to the disk; throws
    // LotDatabaseError, and then none of them is kept.
    void Record(std::span<const StoredEvent> events);

private:
    SqliteDatabase& db_;
    SqliteStatement insert_;
};

// The chosen events, newest first (events of the same second latest recorded first).
std::vector<StoredEvent> QueryEvents(SqliteDatabase& db, const EventFilter& filter);

}  // namespace ortavel
