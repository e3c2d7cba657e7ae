// The history of a month over a lot database of 100 000 lots (about three years of a line):
// the lots of the month with their totals, the same with a producer filter, and one day's hours.
#include <benchmark/benchmark.h>

#include <chrono>

#include "lotdb/history_period.h"
#include "lotdb/history_rows.h"
#include "lotdb/lot_history.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace std::chrono;

// Builds one WAL database of 100 000 lots, 90 to a day from 2024-01-01, inside a single
// BEGIN/COMMIT, and keeps it in a function-local static. The first benchmark to run pays for the
// build, and the other two reuse it. Each benchmark then times its read against that shared
// database, and the "lots" counter keeps the count from the last iteration.
constexpr int kLots = 100'000;
// Lot n falls on day n / 90, so the lots cover days 0 to 1111, and February 2025 (days 397 to 424)
// holds 28 × 90 = 2 520 of the written lots.
constexpr int kLotsPerDay = 90;

class HistoryDatabase {
public:
    HistoryDatabase()
    {
        db_ = testing::MakeLotSchemaDatabase(folder_ / "lotti.db");
        db_->Execute("PRAGMA journal_mode=WAL");
        testing::LotRowWriter rows(*db_);
        const sys_days first = *ParseDay("2024-01-01");
        // Wrapping all 100 000 writes in one transaction makes SQLite commit once rather than once
        // per row.
        db_->Execute("BEGIN");
        for (int number = 0; number < kLots; ++number) {
            // Lots start 10 minutes apart from 06:00: number 89 gives minute 890, so it starts at
            // 20:50 and closes at minute 899, 20:59, and no day runs past midnight.
            const int minute = (number % kLotsPerDay) * 10;
            const std::string day = DayText(first + days(number / kLotsPerDay));
            const auto time = [&](int at) {
                char text[16];
                std::snprintf(text, sizeof text, " %02d:%02d:00", 6 + at / 60, at % 60);
                return day + text;
            };
            ClosedLot lot;
            lot.StartedAt = time(minute);
            lot.ClosedAt = time(minute + 9);
            lot.ProducerCode = "P" + std::to_string(number % 50);
            lot.ProducerName = "Produttore " + std::to_string(number % 50);
            // Adding the lot number to the fixed base gives every lot its own bin code.
            lot.BinCode = std::to_string(8'001'234'500'000LL + number);
            lot.WorkProgram = number % 20;
            for (auto& calibres : lot.CalibreGrams) {
                for (int calibre = 0; calibre < kLotCalibres; ++calibre) {
                    calibres[calibre] = 1'234'567 + number + calibre;
                }
            }
            for (auto& exits : lot.ExitPieces) {
                exits.fill(12'345);
            }
            lot.TotalGrams = 59'259'216;
            rows.Write(lot);
        }
        db_->Execute("COMMIT");
    }

    SqliteDatabase& Db() { return *db_; }

private:
    testing::TempFolder folder_;
    std::unique_ptr<SqliteDatabase> db_;
};

HistoryDatabase& Database()
{
    static HistoryDatabase database;
    return database;
}

void BM_HistoryOfAMonth(benchmark::State& state)
{
    SqliteDatabase& db = Database().Db();
    const HistoryFilter month{"2025-02-01", "2025-02-28", "", std::nullopt, ""};
    std::size_t lots = 0;
    for (auto _ : state) {
        const History history = ReadHistory(db, month);
        lots = history.Lots.size();
        benchmark::DoNotOptimize(history.TotalGrams);
    }
    state.counters["lots"] = static_cast<double>(lots);
}
BENCHMARK(BM_HistoryOfAMonth)->Unit(benchmark::kMillisecond);

void BM_HistoryOfAMonthForOneProducer(benchmark::State& state)
{
    SqliteDatabase& db = Database().Db();
    const HistoryFilter month{"2025-02-01", "2025-02-28", "produttore 7", std::nullopt, ""};
    std::size_t lots = 0;
    for (auto _ : state) {
        lots = ReadHistory(db, month).Lots.size();
    }
    state.counters["lots"] = static_cast<double>(lots);
}
BENCHMARK(BM_HistoryOfAMonthForOneProducer)->Unit(benchmark::kMillisecond);

void BM_HoursOfADay(benchmark::State& state)
{
    SqliteDatabase& db = Database().Db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HourlyKilograms(db, "2025-02-10"));
    }
}
BENCHMARK(BM_HoursOfADay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ortavel
