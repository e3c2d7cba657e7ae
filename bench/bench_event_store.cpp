// The events in the lot database as the workstation keeps them (WAL, synchronous=FULL): one
// event written in a transaction of its own, a burst as the journal writes it, and the viewer's
// filters over 1 000 000 events (about three years of a busy line).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "lotdb/event_store.h"
#include "lotdb/history_period.h"
#include "lotdb/lot_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace std::chrono;

constexpr int kEvents = 1'000'000;
constexpr int kEventsPerDay = 1'000;

StoredEvent EventAt(sys_days day, int number)
{
    static constexpr EventKind kinds[] = {EventKind::Lot,     EventKind::Unit,  EventKind::Reader,
                                          EventKind::Setting, EventKind::Print, EventKind::Remote,
                                          EventKind::Download};
    const int second = (number % kEventsPerDay) * 60;
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", 6 + second / 3600, second / 60 % 60,
                  number % 60);
    // One event in a hundred a warning, one in a thousand an alarm.
    const EventSeverity severity = number % 1000 == 999 ? EventSeverity::Alarm
                                   : number % 100 == 99 ? EventSeverity::Warning
                                                        : EventSeverity::Info;
    return {DayText(day) + time, kinds[number % std::size(kinds)], severity,
            "partita chiusa: bolla " + std::to_string(number) + ", produttore P" +
                std::to_string(number % 50) + ", 1.234,567 kg"};
}

class EventDatabase {
public:
    EventDatabase() : db_(folder_.Path())
    {
        const sys_days first = *ParseDay("2024-01-01");
        std::vector<StoredEvent> batch;
        for (int number = 0; number < kEvents; ++number) {
            batch.push_back(EventAt(first + days(number / kEventsPerDay), number));
            if (batch.size() == 100'000) {
                EventStore(db_.Sqlite()).Record(batch);
                batch.clear();
            }
        }
        db_.Sqlite().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    SqliteDatabase& Db() { return db_.Sqlite(); }

private:
    testing::TempFolder folder_;
    LotDatabase db_;
};

EventDatabase& Database()
{
    static EventDatabase database;
    return database;
}

void BM_RecordOneEvent(benchmark::State& state)
{
    testing::TempFolder folder;
    LotDatabase db(folder.Path());
    EventStore store(db.Sqlite());
    const StoredEvent event = EventAt(*ParseDay("2026-03-05"), 7);
    for (auto _ : state) {
        store.Record({&event, 1});
    }
}
BENCHMARK(BM_RecordOneEvent)->Unit(benchmark::kMicrosecond);

// What the journal writes at a tick after a burst: twenty events in one transaction.
void BM_RecordBurstOfTwenty(benchmark::State& state)
{
    testing::TempFolder folder;
    LotDatabase db(folder.Path());
    EventStore store(db.Sqlite());
    std::vector<StoredEvent> burst;
    for (int number = 0; number < 20; ++number) {
        burst.push_back(EventAt(*ParseDay("2026-03-05"), number));
    }
    for (auto _ : state) {
        store.Record(burst);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_RecordBurstOfTwenty)->Unit(benchmark::kMicrosecond);

void Query(benchmark::State& state, const EventFilter& filter)
{
    SqliteDatabase& db = Database().Db();
    std::size_t found = 0;
    for (auto _ : state) {
        found = QueryEvents(db, filter).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["events"] = static_cast<double>(found);
}

// The view as it opens: today (the last day of the database).
void BM_FilterOneDay(benchmark::State& state)
{
    Query(state, {"2026-09-26", "2026-09-26", std::nullopt, EventSeverity::Info, ""});
}
BENCHMARK(BM_FilterOneDay)->Unit(benchmark::kMillisecond);

void BM_FilterKindOverAMonth(benchmark::State& state)
{
    Query(state, {"2025-02-01", "2025-02-28", EventKind::Unit, EventSeverity::Info, ""});
}
BENCHMARK(BM_FilterKindOverAMonth)->Unit(benchmark::kMillisecond);

// Alarms are few: the whole database is walked to find them.
void BM_FilterAlarmsOverEverything(benchmark::State& state)
{
    Query(state, {"", "", std::nullopt, EventSeverity::Alarm, ""});
}
BENCHMARK(BM_FilterAlarmsOverEverything)->Unit(benchmark::kMillisecond);

// A text no event holds: the trigram index answers at once that none does.
void BM_FilterTextFoundNowhere(benchmark::State& state)
{
    Query(state, {"", "", std::nullopt, EventSeverity::Info, "inesistente"});
}
BENCHMARK(BM_FilterTextFoundNowhere)->Unit(benchmark::kMillisecond);

// A text a hundred events hold, looked for over the whole database without a period.
void BM_FilterRareTextOverEverything(benchmark::State& state)
{
    Query(state, {"", "", std::nullopt, EventSeverity::Info, "bolla 4242"});
}
BENCHMARK(BM_FilterRareTextOverEverything)->Unit(benchmark::kMillisecond);

// A text one event in fifty holds, over everything: more than the index hands over, so the
// events are walked newest first until the view's 5 000 are found.
void BM_FilterTextOfTwentyThousand(benchmark::State& state)
{
    Query(state, {"", "", std::nullopt, EventSeverity::Info, "produttore P7,"});
}
BENCHMARK(BM_FilterTextOfTwentyThousand)->Unit(benchmark::kMillisecond);

// A text every event holds, in one month two years back.
void BM_FilterCommonTextInAnOldMonth(benchmark::State& state)
{
    Query(state, {"2024-02-01", "2024-02-29", std::nullopt, EventSeverity::Info, "partita"});
}
BENCHMARK(BM_FilterCommonTextInAnOldMonth)->Unit(benchmark::kMillisecond);

void BM_FilterTextOverAYear(benchmark::State& state)
{
    Query(state, {"2025-01-01", "2025-12-31", std::nullopt, EventSeverity::Info, "bolla 4242"});
}
BENCHMARK(BM_FilterTextOverAYear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ortavel
