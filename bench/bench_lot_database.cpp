// The lot database in its working folder: recording one closed lot (its row, the mirror of its
// note and two outbox rows, one transaction flushed to the disk), under 5 ms; and the first
// import of an archive of 100 000 notes (a mirror row and an "archivio" lot per note, with their
// outbox rows, one transaction), under 5 s; and opening the database that import made.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/note_archive.h"
#include "lotdb/closed_lot.h"
#include "lotdb/lot_database.h"
#include "sample_notes.h"
#include "support/temp_folder.h"

namespace {

using ortavel::ClosedLot;
using ortavel::LotDatabase;
using ortavel::bench::FullNote;

constexpr int kNoteCount = 100000;

class NoProgress : public ortavel::LevellingProgress {
public:
    void Progress(int, int) override {}
};

// A lot with every field and array filled, as a day's lot closes.
ClosedLot FullLot(int record)
{
    ClosedLot lot;
    lot.StartedAt = "2024-03-05 08:00:00";
    lot.ClosedAt = "2024-03-05 14:30:00";
    lot.NoteRecord = record;
    lot.NoteNumber = std::to_string(record);
    lot.ProducerCode = "P01";
    lot.ProducerName = "Azienda Agricola Rossi";
    lot.Remark = "Mele Golden prima scelta";
    lot.BinCode = "C0012345";
    lot.WorkProgram = 7;
    lot.WorkProgramName = "GOLDEN";
    lot.AccountingProgram = 7;
    lot.AccountingProgramName = "GOLDEN";
    for (auto& calibres : lot.CalibreGrams) {
        calibres.fill(123456789);
    }
    for (auto& exits : lot.ExitPieces) {
        exits.fill(12345);
    }
    lot.TotalGrams = 5925925872;
    lot.TotalPieces = 1481400;
    lot.HourlyQuintals = 85.25;
    lot.CostPerKgLire = 37.5;
    return lot;
}

void RecordClosedLot(benchmark::State& state)
{
    const ortavel::testing::TempFolder folder;
    LotDatabase db(folder.Path());
    int record = 0;
    for (auto _ : state) {
        ++record;
        benchmark::DoNotOptimize(
            db.RecordClosedLot(FullLot(record), ortavel::NoteRecord(FullNote(record))));
    }
}
BENCHMARK(RecordClosedLot)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::string> FullArchiveRecords()
{
    std::vector<std::string> records;
    records.reserve(kNoteCount);
    for (int number = 1; number <= kNoteCount; ++number) {
        records.push_back(ortavel::NoteRecord(FullNote(number)));
    }
    return records;
}

// Made, filled and closed: the close is timed too, as it moves the import into the file.
void ImportNotes(benchmark::State& state)
{
    const std::vector<std::string> records = FullArchiveRecords();
    NoProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ortavel::testing::TempFolder> folder(std::in_place);
        state.ResumeTiming();
        {
            LotDatabase db(folder->Path());
            benchmark::DoNotOptimize(db.LevelWithArchive(records, progress));
        }
        state.PauseTiming();
        state.counters["file_mb"] =
            static_cast<double>(std::filesystem::file_size(folder->Path() / "lotti.db")) / 1e6;
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ImportNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Opening the database after that import: the start-up's integrity check reads the whole file.
void OpenAfterImport(benchmark::State& state)
{
    const ortavel::testing::TempFolder folder;
    {
        LotDatabase db(folder.Path());
        NoProgress progress;
        db.LevelWithArchive(FullArchiveRecords(), progress);
    }
    for (auto _ : state) {
        const LotDatabase db(folder.Path());
        benchmark::DoNotOptimize(db.Created());
    }
}
BENCHMARK(OpenAfterImport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
