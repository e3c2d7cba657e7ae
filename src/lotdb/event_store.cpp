#include "lotdb/event_store.h"

namespace ortavel {

namespace {

std::string LikePattern(std::string_view part)
{
    std::string pattern = "%";
    for (const char c : part) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

EventStore::EventStore(SqliteDatabase& db)
    : db_(db), insert_(db.Prepare("INSERT INTO events(at, kind, severity, text) VALUES(?, ?, ?, ?)"))
{
}

void EventStore::Record(std::span<const StoredEvent> events)
{
    SqliteTransaction transaction(db_);
    for (const StoredEvent& event : events) {
        insert_.Bind(1, event.At)
            .Bind(2, EventKindText(event.Kind))
            .Bind(3, static_cast<std::int64_t>(event.Severity))
            .Bind(4, event.Text)
            .Run();
    }
    transaction.Commit();
}

std::vector<StoredEvent> QueryEvents(SqliteDatabase& db, const EventFilter& filter)
{
    // Only the conditions asked for, so that SQLite walks the index that fits them: the time's
    // backwards, or the kind's within its period.
    std::string sql = "SELECT at, kind, severity, text FROM events WHERE 1";
    if (!filter.FirstDay.empty()) {
        sql += " AND at >= :first";
    }
    if (!filter.LastDay.empty()) {
        // "~" sorts after the blank that parts the day from the time: every second of the day.
        sql += " AND at < :last || '~'";
    }
    if (filter.Kind) {
        sql += " AND kind = :kind";
    }
    if (filter.MinimumSeverity != EventSeverity::Info) {
        // The literal term lets SQLite walk the index of the warnings and alarms alone.
        sql += " AND severity > 0 AND severity >= :severity";
    }
    if (!filter.Text.empty()) {
        sql += " AND text LIKE :text ESCAPE '\\'";
    }
    sql += " ORDER BY at DESC, id DESC LIMIT :limit";

    SqliteStatement query = db.Prepare(sql);
    int parameter = 0;
    if (!filter.FirstDay.empty()) {
        query.Bind(++parameter, filter.FirstDay);
    }
    if (!filter.LastDay.empty()) {
        query.Bind(++parameter, filter.LastDay);
    }
    if (filter.Kind) {
        query.Bind(++parameter, EventKindText(*filter.Kind));
    }
    if (filter.MinimumSeverity != EventSeverity::Info) {
        query.Bind(++parameter, static_cast<std::int64_t>(filter.MinimumSeverity));
    }
    if (!filter.Text.empty()) {
        query.Bind(++parameter, LikePattern(filter.Text));
    }
    query.Bind(++parameter, static_cast<std::int64_t>(filter.Limit));

    std::vector<StoredEvent> events;
    while (query.Step()) {
        const std::optional<EventKind> kind = EventKindFromText(query.Text(1));
        const std::int64_t severity = query.Integer(2);
        // A row no kind of ours wrote (a damaged one) is left out rather than shown as another.
        if (!kind || severity < 0 || severity > static_cast<std::int64_t>(EventSeverity::Alarm)) {
            continue;
        }
        events.push_back({query.Text(0), *kind, static_cast<EventSeverity>(severity),
                          query.Text(3)});
    }
    return events;
}

}  // namespace ortavel
