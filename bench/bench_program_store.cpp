// The program store at full size: 999 programs saved with colour, about 220 000 lines. Each
// operation must stay interactive although it reads the whole file and a save rewrites it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ortavel::GradingProgram;
using ortavel::ProgramStore;

constexpr int kMiddleProgram = 500;

// A private folder for the run, removed at exit.
const ortavel::testing::TempFolder& Folder()
{
    static const ortavel::testing::TempFolder folder;
    return folder;
}

fs::path StoreFile()
{
    return Folder().Path() / "programmi.lm3";
}

GradingProgram FullProgram()
{
    GradingProgram program;
    program.Name = "Mele Golden calibrate per il mercato estero";
    for (int variant = 0; variant < ortavel::kClassVariants; ++variant) {
        program.ClassName[variant] = "CLASSE " + std::to_string(variant);
        for (int limit = 0; limit < ortavel::kLimitCount; ++limit) {
            program.Limit[variant][limit] = ortavel::RightAlignedNumber(60 + 20 * limit, 3);
        }
        for (int row = 0; row < ortavel::kCalibreCount; ++row) {
            program.Grades[variant][row].Name = "Calibro " + std::to_string(row + 1);
            for (auto& exit : program.Grades[variant][row].Exits) {
                exit = std::to_string(row % 24 + 1);
            }
        }
        for (auto& colour : program.ClassColour[variant]) {
            colour = "50";
        }
    }
    for (int row = 0; row < ortavel::kCalibreCount; ++row) {
        program.PackWeight[row] = "5000";
        program.PackCount[row] = "40";
        program.PackType[row] = "Peso";
    }
    program.GraderSpeed = "10";
    program.FeedSpeed = "8";
    program.FacetLimit = "50";
    program.MinimumLimit = "50";
    program.BandShift = "50";
    return program;
}

// The body of one program's section as the store writes it, with or without colour.
std::string SectionBody(bool colour)
{
    const fs::path scratch = Folder().Path() / "one.lm3";
    fs::remove(scratch);
    GradingProgram program = FullProgram();
    ProgramStore(scratch).SaveProgram(1, program, colour);
    const std::string bytes = ortavel::ReadFileIfExists(scratch).value();
    const std::string header = "[prog1]\r\n";
    return bytes.substr(bytes.find(header) + header.size());
}

// 999 programs with colour; the first one optionally as saved without colour, so that a save
// with colour has to add its colour keys in front of 998 other sections.
std::string FullStore(bool firstWithoutColour)
{
    const std::string withColour = SectionBody(true);
    const std::string name = FullProgram().Name;
    std::string list = "\r\n[lista]\r\n";
    std::string sections;
    for (int number = 1; number <= ortavel::kHighestProgramNumber; ++number) {
        const std::string label = "prog" + std::to_string(number);
        list.append(label).append("=").append(name).append("\r\n");
        const bool withoutColour = firstWithoutColour && number == 1;
        sections.append("\r\n[").append(label).append("]\r\n");
        sections.append(withoutColour ? SectionBody(false) : withColour);
    }
    return list + sections;
}

void WriteStore(const std::string& bytes)
{
    ortavel::ReplaceFileAtomically(StoreFile(), bytes);
}

void WriteFullStore(benchmark::State& state)
{
    static const std::string bytes = FullStore(false);
    WriteStore(bytes);
    state.counters["lines"] = static_cast<double>(ortavel::SplitLines(bytes).size());
}

void BM_SaveProgram(benchmark::State& state)
{
    WriteFullStore(state);
    ProgramStore store(StoreFile());
    GradingProgram program = FullProgram();
    const bool colour = state.range(0) != 0;
    for (auto _ : state) {
        store.SaveProgram(kMiddleProgram, program, colour);
    }
}
BENCHMARK(BM_SaveProgram)->Arg(1)->Arg(0)->ArgName("colour")->Unit(benchmark::kMillisecond);

// The worst save: the first program gains its ~140 colour keys in the middle of the file.
void BM_SaveProgramGainingColourKeys(benchmark::State& state)
{
    static const std::string bytes = FullStore(true);
    ProgramStore store(StoreFile());
    GradingProgram program = FullProgram();
    for (auto _ : state) {
        state.PauseTiming();
        WriteStore(bytes);
        state.ResumeTiming();
        store.SaveProgram(1, program, true);
    }
}
BENCHMARK(BM_SaveProgramGainingColourKeys)->Unit(benchmark::kMillisecond);

void BM_ListPrograms(benchmark::State& state)
{
    WriteFullStore(state);
    const ProgramStore store(StoreFile());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.ListPrograms());
    }
}
BENCHMARK(BM_ListPrograms)->Unit(benchmark::kMillisecond);

void BM_LoadProgram(benchmark::State& state)
{
    WriteFullStore(state);
    const ProgramStore store(StoreFile());
    GradingProgram program;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.LoadProgram(kMiddleProgram, program));
    }
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond);

// All 999 numbers in use: every list entry is read.
void BM_FirstFreeProgramNumber(benchmark::State& state)
{
    WriteFullStore(state);
    const ProgramStore store(StoreFile());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.FirstFreeProgramNumber());
    }
}
BENCHMARK(BM_FirstFreeProgramNumber)->Unit(benchmark::kMillisecond);

void BM_DeleteAndResaveProgram(benchmark::State& state)
{
    WriteFullStore(state);
    ProgramStore store(StoreFile());
    GradingProgram program = FullProgram();
    for (auto _ : state) {
        store.DeleteProgram(kMiddleProgram);
        store.SaveProgram(kMiddleProgram, program, true);
    }
}
BENCHMARK(BM_DeleteAndResaveProgram)->Unit(benchmark::kMillisecond);

}  // namespace
