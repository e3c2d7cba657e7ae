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

// The trigram index finds parts of three characters or more.
bool Indexable(std::string_view part)
{
    std::size_t characters = 0;
    for (const char c : part) {
        // Every byte but UTF-8's continuation bytes starts a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return characters >= 3;
}

// The part as one phrase of the index's query language: the text between double quotes, its
// own double quotes doubled, so that nothing of it is read as an operator.
std::string PhraseOf(std::string_view part)
{
    std::string phrase = "\"";
    for (const char c : part) {
        phrase += c;
        if (c == '"') {
            phrase += '"';
        }
    }
    return phrase + "\"";
}

// Up to this many events holding a part are fetched by the index and then put in order of time.
// A part held by more is common enough that walking the events newest first meets the ones
// asked for soon, as it does without the index.
constexpr std::int64_t kIndexedEvents = 10'000;

bool FewEventsHold(SqliteDatabase& db, const std::string& phrase)
{
    // The index stops at the limit: counting a common part costs no more than a rare one.
    SqliteStatement count = db.Prepare(
        "SELECT count(*) FROM (SELECT rowid FROM events_text WHERE events_text MATCH ?1 LIMIT ?2)");
    count.Bind(1, phrase).Bind(2, kIndexedEvents + 1);
    count.Step();
    return count.Integer(0) <= kIndexedEvents;
}

}  // namespace

EventStore::EventStore(SqliteDatabase& db)
    : db_(db),
      insert_(db.Prepare("INSERT INTO events(at, kind, severity, text) VALUES(?, ?, ?, ?)"))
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
    // The index only narrows the events down: the LIKE keeps the matching rule one, whichever
    // way the events were found.
    const bool indexed = Indexable(filter.Text) && FewEventsHold(db, PhraseOf(filter.Text));
    if (indexed) {
        sql += " AND id IN (SELECT rowid FROM events_text WHERE events_text MATCH :phrase)";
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
    if (indexed) {
        query.Bind(++parameter, PhraseOf(filter.Text));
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
        events.push_back(
            {query.Text(0), *kind, static_cast<EventSeverity>(severity), query.Text(3)});
    }
    return events;
}

}  // namespace ortavel
