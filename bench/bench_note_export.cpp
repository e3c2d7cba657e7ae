// The traceability export of an archive of 100 000 notes (about 19.5 MB in, 24 MB out): the
// whole archive on demand, and the last note alone after every lot. Both must stay interactive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "archive/note_archive.h"
#include "archive/note_export.h"
#include "platform/files.h"
#include "sample_notes.h"
#include "support/temp_folder.h"

namespace {

using ortavel::bench::FullNote;

using ortavel::DeliveryNote;

constexpr int kNoteCount = 100000;

// A private folder for the run, removed at exit; the export goes to a folder inside it.
const ortavel::testing::TempFolder& Folder()
{
    static const ortavel::testing::TempFolder folder;
    return folder;
}

std::filesystem::path TraceFolder()
{
    const auto path = Folder() / "traccia";
    std::filesystem::create_directories(path);
    return path;
}

void WriteFullArchive()
{
    std::string all;
    all.reserve(static_cast<std::size_t>(kNoteCount) * ortavel::kNoteRecordSize);
    for (int number = 1; number <= kNoteCount; ++number) {
        all += ortavel::NoteRecord(FullNote(number, number % 2 == 0 ? "05-03-24" : "05-03-20"));
    }
    ortavel::ReplaceFileAtomically(Folder() / "bolle.dat", all);
}

void ExportArchive(benchmark::State& state)
{
    WriteFullArchive();
    const auto trace = TraceFolder();
    DeliveryNote note;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ortavel::ExportArchive(Folder().Path(), trace, "archivio.txt", note));
    }
}
BENCHMARK(ExportArchive)->Unit(benchmark::kMillisecond);

void ExportLastNote(benchmark::State& state)
{
    WriteFullArchive();
    const auto trace = TraceFolder();
    DeliveryNote note;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ortavel::ExportLastNote(Folder().Path(), trace, "traccia.txt", note));
    }
}
BENCHMARK(ExportLastNote)->Unit(benchmark::kMillisecond);

}  // namespace
