// Draining 10 000 outbox rows to a local PostgreSQL server (a throwaway cluster on a Unix
// socket), from the moment the sender starts until the outbox is empty. The budget is 10 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "lotdb/packhouse_sender.h"
#include "lotdb/packhouse_test_line.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"

namespace {

using ortavel::PackhouseSender;
using ortavel::PackhouseServer;
using ortavel::testing::LocalLine;

constexpr int kRows = 10000;

ortavel::testing::PgCluster& Server()
{
    static ortavel::testing::PgCluster server;
    return server;
}

// Argument 0: closed lots; 1: mirror rows of notes, as the first import of "bolle.dat" queues.
void BM_DrainOutbox(benchmark::State& state)
{
    const bool lots = state.range(0) == 0;
    int line = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ortavel::testing::TempFolder folder;
        auto local = std::make_unique<LocalLine>(folder / "lotti.db",
                                                 "0123456789abcdef0123456789abcdef");
        local->Sqlite().Execute("BEGIN");
        for (int row = 1; row <= kRows; ++row) {
            if (lots) {
                local->QueueLot("lot-" + std::to_string(row));
            } else {
                local->QueueNote(row, "Produttore " + std::to_string(row));
            }
        }
        local->Sqlite().Execute("COMMIT");
        state.ResumeTiming();

        PackhouseSender sender(folder / "lotti.db",
                               PackhouseServer{Server().ConnectionString(),
                                               "linea" + std::to_string(++line)});
        if (!ortavel::testing::WaitUntil([&] { return local->OutboxCount() == 0; },
                                         std::chrono::minutes(2))) {
            state.SkipWithError(("not drained: " + sender.Status().LastError).c_str());
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(kRows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrainOutbox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
