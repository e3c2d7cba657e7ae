/*
 * Checks writing events to the events table and reading them back through an EventFilter: by day
 * range, kind, minimum severity, text in any case and a row limit, newest first. The fixture
 * records the six kEvents into a fresh lot-schema database. Its Query turns each returned event
 * into its index in kEvents, so each case compares a list of indices. Further tests cover rows
 * left out, a failing batch, text that looks like index syntax, a large table, and an older file
 * that gains the text index when opened.
 */
#include "lotdb/event_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lotdb/lot_database.h"
#include "support/lot_schema_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using ::testing::ElementsAreArray;

// Two days around midnight, with texts that a naive LIKE or a day cut at the wrong second would
// get wrong.
const std::vector<StoredEvent> kEvents = {
    {"2026-03-04 23:59:59", EventKind::Program, EventSeverity::Info, "avvio"},
    {"2026-03-05 00:00:00", EventKind::Unit, EventSeverity::Warning, "Centralina non risponde"},
    {"2026-03-05 08:00:00", EventKind::Alarm, EventSeverity::Alarm, "centralina silenziosa"},
    {"2026-03-05 08:00:00", EventKind::Lot, EventSeverity::Info, "partita 100% kg_1"},
    {"2026-03-05 23:59:59", EventKind::Setting, EventSeverity::Info, "Velocità: 3 -> 4"},
    {"2026-03-06 00:00:00", EventKind::Reader, EventSeverity::Alarm, "lettore scollegato"},
};

class EventStoreTest : public ::testing::Test {
protected:
    // folder_ is declared before db_, so the folder exists when the database file is made in it.
    EventStoreTest() : db_(testing::MakeLotSchemaDatabase(folder_ / "lotti.db"))
    {
        EventStore(*db_).Record(kEvents);
    }

    // The events' numbers in kEvents, as the query gives them.
    std::vector<int> Query(const EventFilter& filter)
    {
        std::vector<int> numbers;
        for (const StoredEvent& event : QueryEvents(*db_, filter)) {
            const auto found = std::find(kEvents.begin(), kEvents.end(), event);
            // An event not found in kEvents shows as -1, so an unexpected row fails the comparison
            // instead of vanishing.
            numbers.push_back(found == kEvents.end() ? -1
                                                     : static_cast<int>(found - kEvents.begin()));
        }
        return numbers;
    }

    testing::TempFolder folder_;
    std::unique_ptr<SqliteDatabase> db_;
};

// By default there is no kind filter, every severity from Info up, no text and the standard limit;
// an empty first or last leaves that end open.
EventFilter Filter(std::string first, std::string last, std::optional<EventKind> kind = {},
                   EventSeverity minimum = EventSeverity::Info, std::string text = {},
                   int limit = kEventQueryLimit)
{
    return {std::move(first), std::move(last), kind, minimum, std::move(text), limit};
}

TEST_F(EventStoreTest, FiltersPickTheEventsNewestFirst)
{
    struct Case {
        const char* What;
        EventFilter Filter;
        std::vector<int> Expected;
    };
    // Indices 2 and 3 share 08:00:00, and 3, the later inserted, must come first; the day cases
    // keep 00:00:00 and 23:59:59 of their own day and leave out the neighbouring days.
    const std::vector<Case> cases = {
        {"everything, the later of one second first", Filter("", ""), {5, 4, 3, 2, 1, 0}},
        {"one day, its first and last second", Filter("2026-03-05", "2026-03-05"), {4, 3, 2, 1}},
        {"from a day on", Filter("2026-03-05", ""), {5, 4, 3, 2, 1}},
        {"up to a day", Filter("", "2026-03-04"), {0}},
        {"one kind", Filter("", "", EventKind::Unit), {1}},
        {"one kind in a period", Filter("2026-03-06", "2026-03-06", EventKind::Alarm), {}},
        {"warnings and alarms", Filter("", "", {}, EventSeverity::Warning), {5, 2, 1}},
        {"alarms", Filter("", "", {}, EventSeverity::Alarm), {5, 2}},
        {"text in any case", Filter("", "", {}, EventSeverity::Info, "CENTRALINA"), {2, 1}},
        {"a percent sign is a character", Filter("", "", {}, EventSeverity::Info, "0%"), {3}},
        {"so is an underscore", Filter("", "", {}, EventSeverity::Info, "_"), {3}},
        {"an accented letter", Filter("", "", {}, EventSeverity::Info, "Velocità"), {4}},
        {"the newest within the limit", Filter("", "", {}, EventSeverity::Info, "", 2), {5, 4}},
        {"everything at once",
         Filter("2026-03-05", "2026-03-05", EventKind::Alarm, EventSeverity::Warning, "silenz"),
         {2}},
    };
    for (const Case& each : cases) {
        // Each case's What goes into the failure message, so a failing case names itself.
        EXPECT_THAT(Query(each.Filter), ElementsAreArray(each.Expected)) << each.What;
    }
}

TEST_F(EventStoreTest, ARowOfAnUnknownKindIsLeftOut)
{
    // One row has kind 'sconosciuto' and the other has severity 9; the query from that day must
    // return neither.
    db_->Execute(
        "INSERT INTO events(at, kind, severity, text) VALUES"
        "('2026-03-07 10:00:00', 'sconosciuto', 0, 'x'),"
        "('2026-03-07 10:00:00', 'programma', 9, 'y')");
    EXPECT_THAT(Query(Filter("2026-03-07", "")), ElementsAreArray(std::vector<int>{}));
}

TEST_F(EventStoreTest, ABatchThatFailsKeepsNoneOfItsEvents)
{
    // Only the second insert fails, yet the first event must not remain either, so Record must
    // write the batch as a whole.
    db_->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON events WHEN NEW.text = 'no' "
        "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const std::vector<StoredEvent> batch = {
        {"2026-03-07 10:00:00", EventKind::Print, EventSeverity::Info, "sì"},
        {"2026-03-07 10:00:01", EventKind::Print, EventSeverity::Info, "no"},
    };
    EXPECT_THROW(EventStore(*db_).Record(batch), LotDatabaseError);
    EXPECT_TRUE(QueryEvents(*db_, Filter("2026-03-07", "")).empty());
}

// The index reads double quotes, words like AND and stars as its own; the operator's text is
// looked for as typed.
TEST_F(EventStoreTest, ATextThatReadsLikeAQueryIsLookedForAsTyped)
{
    const std::vector<StoredEvent> remote = {
        {"2026-03-07 09:00:00", EventKind::Remote, EventSeverity::Info,
         "accesso \"tecnico\" AND NOT *ospite"},
    };
    EventStore(*db_).Record(remote);
    // Each piece of the stored text, quotes, operator words and star included, must find the
    // event.
    for (const char* text : {"\"tecnico\"", "AND NOT", "NOT *osp", "*o", "\"", "ospite"}) {
        EXPECT_EQ(QueryEvents(*db_, Filter("2026-03-07", "", {}, EventSeverity::Info, text)),
                  remote)
            << text;
    }
    // Valid query syntax that does not occur in the stored text must find nothing: the text holds
    // no "or" and no pair of adjacent quotes.
    for (const char* text : {"OR", "tecnico OR", "\"\"", "NEAR(tecnico)"}) {
        EXPECT_TRUE(
            QueryEvents(*db_, Filter("2026-03-07", "", {}, EventSeverity::Info, text)).empty())
            << text;
    }
}

// A text held by a great many events is found by walking them newest first, a rare one through
// the index: the answer is the same.
TEST(EventStore, RareAndCommonTextsGiveTheNewestEventsHoldingThem)
{
    testing::TempFolder folder;
    const auto db = testing::MakeLotSchemaDatabase(folder / "lotti.db");
    std::vector<StoredEvent> events;
    // A thousand events per day from March 1 to 12; number % 1000 gives the minute and second, so
    // the stamps are unique and rise with number.
    for (int number = 0; number < 12'000; ++number) {
        char at[32];
        std::snprintf(at, sizeof at, "2026-03-%02d 08:%02d:%02d", 1 + number / 1000,
                      number % 1000 / 60, number % 1000 % 60);
        events.push_back({at, EventKind::Lot, EventSeverity::Info,
                          "partita chiusa" + std::string(number % 4000 == 7 ? ", rara" : "")});
    }
    EventStore(*db).Record(events);
    const std::vector<StoredEvent> common =
        QueryEvents(*db, Filter("", "", {}, EventSeverity::Info, "chiusa", 3));
    // With a limit of 3, the common text gives the three highest numbers, which are the newest.
    EXPECT_EQ(common, (std::vector<StoredEvent>{events[11'999], events[11'998], events[11'997]}));
    const std::vector<StoredEvent> rare =
        QueryEvents(*db, Filter("", "", {}, EventSeverity::Info, "RARA"));
    // Upper-case "RARA" finds the lower-case text, newest first.
    EXPECT_EQ(rare, (std::vector<StoredEvent>{events[8'007], events[4'007], events[7]}));
}

// A file of the version before the index has its events indexed when it is opened.
TEST(EventStore, EventsRecordedBeforeTheIndexAreFoundByText)
{
    testing::TempFolder folder;
    const StoredEvent old = {"2026-03-05 08:00:00", EventKind::Unit, EventSeverity::Warning,
                             "centralina silenziosa da 2 min"};
    {
        // This connection closes at the end of the block, before the file is opened again below.
        LotDatabase db(folder.Path());
        // Drops the text index, its trigger and the users table, records an event while no index
        // exists, then sets user_version to 2.
        db.Sqlite().Execute(
            "DROP TRIGGER events_text_added; DROP TABLE events_text; DROP TABLE users;");
        EventStore(db.Sqlite()).Record({&old, 1});
        db.Sqlite().Execute("PRAGMA user_version=2");
    }
    // Opening the file again is expected to index the existing events, so the old event is found
    // by text.
    LotDatabase db(folder.Path());
    EXPECT_EQ(QueryEvents(db.Sqlite(), Filter("", "", {}, EventSeverity::Info, "silenziosa")),
              std::vector<StoredEvent>{old});
    const StoredEvent later = {"2026-03-05 09:00:00", EventKind::Unit, EventSeverity::Info,
                               "centralina di nuovo in linea"};
    // An event recorded after the reopen must be found by text too.
    EventStore(db.Sqlite()).Record({&later, 1});
    EXPECT_EQ(QueryEvents(db.Sqlite(), Filter("", "", {}, EventSeverity::Info, "in linea")),
              std::vector<StoredEvent>{later});
}

}  // namespace
}  // namespace ortavel
