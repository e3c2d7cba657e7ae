// The delivery-note archive at 100 000 notes, about 19.5 MB. Listing, a removal and asking
// whether a program is used read or rewrite the whole file; reading and writing one note touch
// one record. Each must stay interactive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "archive/note_archive.h"
#include "platform/files.h"
#include "sample_notes.h"
#include "support/temp_folder.h"

namespace {

using ortavel::bench::FullNote;

namespace fs = std::filesystem;
using ortavel::DeliveryNote;
using ortavel::NoteArchive;

constexpr int kNoteCount = 100000;
constexpr int kMiddleNote = kNoteCount / 2;
constexpr int kUnusedProgram = 999;

// A private folder for the run, removed at exit.
const ortavel::testing::TempFolder& Folder()
{
    static const ortavel::testing::TempFolder folder;
    return folder;
}

// The full archive, written once and restored after each removal.
const std::string& FullArchive()
{
    static const std::string bytes = [] {
        std::string all;
        all.reserve(static_cast<std::size_t>(kNoteCount) * ortavel::kNoteRecordSize);
        for (int number = 1; number <= kNoteCount; ++number) {
            all += ortavel::NoteRecord(FullNote(number));
        }
        return all;
    }();
    return bytes;
}

NoteArchive FullArchiveOnDisk()
{
    ortavel::ReplaceFileAtomically(Folder().Path() / "bolle.dat", FullArchive());
    return NoteArchive(Folder().Path());
}

void ListNotes(benchmark::State& state)
{
    NoteArchive archive = FullArchiveOnDisk();
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.ListNotes());
    }
}
BENCHMARK(ListNotes)->Unit(benchmark::kMillisecond);

void ReadNote(benchmark::State& state)
{
    const NoteArchive archive = FullArchiveOnDisk();
    DeliveryNote note;
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.ReadNote(kMiddleNote, note));
    }
}
BENCHMARK(ReadNote)->Unit(benchmark::kMicrosecond);

void WriteNote(benchmark::State& state)
{
    NoteArchive archive = FullArchiveOnDisk();
    const DeliveryNote note = FullNote(kMiddleNote);
    for (auto _ : state) {
        archive.WriteNote(kMiddleNote, note);
    }
}
BENCHMARK(WriteNote)->Unit(benchmark::kMicrosecond);

void RemoveNoteRecord(benchmark::State& state)
{
    NoteArchive archive = FullArchiveOnDisk();
    for (auto _ : state) {
        archive.RemoveNoteRecord(kMiddleNote);
        state.PauseTiming();
        archive = FullArchiveOnDisk();
        state.ResumeTiming();
    }
}
BENCHMARK(RemoveNoteRecord)->Unit(benchmark::kMillisecond);

void NoteUsesProgram(benchmark::State& state)
{
    const NoteArchive archive = FullArchiveOnDisk();
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.NoteUsesProgram(kUnusedProgram));
    }
}
BENCHMARK(NoteUsesProgram)->Unit(benchmark::kMillisecond);

}  // namespace
