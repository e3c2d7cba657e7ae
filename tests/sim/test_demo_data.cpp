// The demo's data generator run into fresh folders: every program and note it writes comes
// back through the program store and the note archive as it was meant, fits the demo machine
// and adds up, the first start finds a lot in progress, and a second run overwrites nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "archive/work_state.h"
#include "base/numbers.h"
#include "base/text.h"
#include "demo_data/demo_lots.h"
#include "demo_data/demo_notes.h"
#include "demo_data/demo_programs.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace ortavel::sim::testing {
namespace {

using namespace std::chrono_literals;
using ortavel::testing::ChildProcess;
using ortavel::testing::TempFolder;

// The program editor's entry widths: a longer name could not be typed again.
constexpr std::size_t kProgramNameLength = 15;
constexpr std::size_t kCalibreNameLength = 6;
constexpr std::size_t kClassNameLength = 19;
constexpr int kHeaviestLimit = 999;

std::string RunGenerator(const TempFolder& folder)
{
    ChildProcess tool(ORTAVEL_DATI_DEMO, {folder.Path().string()}, {});
    EXPECT_EQ(tool.WaitForExit(10s), 0) << tool.Output();
    return tool.Output();
}

int Number(const std::string& text)
{
    return TryStrToInt(TrimmedLeft(TrimmedRight(text))).value_or(-1);
}

// Every value the store keeps, limits as numbers, so a program saved and loaded back compares
// whole.
std::vector<std::string> StoredValues(const GradingProgram& program)
{
    std::vector<std::string> values{program.Name,       program.GraderSpeed,  program.FeedSpeed,
                                    program.FacetLimit, program.MinimumLimit, program.BandShift};
    for (int variant = 0; variant < kClassVariants; ++variant) {
        const auto v = static_cast<std::size_t>(variant);
        values.push_back(program.ClassName[v]);
        for (const std::string& limit : program.Limit[v]) {
            values.push_back(std::to_string(Number(limit)));
        }
        for (int calibre = 0; calibre < kCalibreCount; ++calibre) {
            const Calibre& grade = program.Grades[v][static_cast<std::size_t>(calibre)];
            values.push_back(grade.Name);
            values.insert(values.end(), grade.Exits.begin(), grade.Exits.end());
        }
        values.insert(values.end(), program.ClassColour[v].begin(), program.ClassColour[v].end());
    }
    for (std::size_t row = 0; row < static_cast<std::size_t>(kCalibreCount); ++row) {
        values.insert(values.end(),
                      {program.PackType[row], program.PackWeight[row], program.PackCount[row]});
    }
    return values;
}

// How many calibres of a class have a name: they come first, the rest are empty.
int NamedCalibres(const GradingProgram& program, std::size_t variant)
{
    const auto& grades = program.Grades[variant];
    return static_cast<int>(std::count_if(grades.begin(), grades.begin() + kCalibreCount,
                                          [](const Calibre& c) { return !c.Name.empty(); }));
}

// What a packhouse could set on the demo machine: limits climbing within three digits, every
// named calibre sent to an exit the machine has, nothing past the last calibre.
void ExpectFitsTheMachine(const GradingProgram& program, std::size_t variant)
{
    SCOPED_TRACE(program.Name + ", class " + program.ClassName[variant]);
    const int named = NamedCalibres(program, variant);
    EXPECT_LE(program.ClassName[variant].size(), kClassNameLength);
    for (int calibre = 0; calibre < kCalibreCount; ++calibre) {
        const Calibre& grade = program.Grades[variant][static_cast<std::size_t>(calibre)];
        const int lower = Number(program.Limit[variant][static_cast<std::size_t>(calibre)]);
        const int upper = Number(program.Limit[variant][static_cast<std::size_t>(calibre) + 1]);
        std::vector<int> exits;
        for (const std::string& exit : grade.Exits) {
            EXPECT_EQ(exit.size(), 2U) << grade.Name;
            exits.push_back(Number(exit));
        }
        const bool used = std::any_of(exits.begin(), exits.end(), [](int e) { return e != 0; });
        if (calibre < named) {
            EXPECT_FALSE(grade.Name.empty()) << "calibre " << calibre + 1 << " after a gap";
            EXPECT_LE(grade.Name.size(), kCalibreNameLength);
            EXPECT_GT(lower, 0) << grade.Name;
            EXPECT_LT(lower, upper) << grade.Name;
            EXPECT_LE(upper, kHeaviestLimit) << grade.Name;
            EXPECT_TRUE(used) << grade.Name << " goes to no exit";
            for (const int exit : exits) {
                EXPECT_TRUE(exit >= 0 && exit <= kDemoExitCount) << grade.Name << " " << exit;
            }
        } else {
            EXPECT_EQ(upper, 0) << "a limit after the last calibre";
            EXPECT_FALSE(used) << "exits of an unnamed calibre";
        }
    }
    for (std::size_t range = 0; range < kColourLimitsPerClass; range += 2) {
        EXPECT_LE(Number(program.ClassColour[variant][range]),
                  Number(program.ClassColour[variant][range + 1]));
    }
}

TEST(DemoDataTest, EveryProgramLoadsBackAsGeneratedAndFitsTheDemoMachine)
{
    TempFolder folder;
    RunGenerator(folder);
    const ProgramStore store(folder / "programmi.lm3");
    const std::vector<DemoProgram> generated = DemoPrograms();
    std::vector<ProgramListEntry> expected;
    for (const DemoProgram& each : generated) {
        expected.push_back({each.Number, each.Program.Name});
    }
    const std::vector<ProgramListEntry> listed = store.ListPrograms();
    ASSERT_EQ(listed.size(), expected.size());
    EXPECT_EQ(listed.front().Number, 1) << "the program the simulated unit starts with";
    int sortedByColour = 0;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        EXPECT_EQ(listed[index].Number, expected[index].Number);
        EXPECT_EQ(listed[index].Name, expected[index].Name);
        GradingProgram loaded;
        ASSERT_TRUE(store.LoadProgram(listed[index].Number, loaded));
        EXPECT_LE(loaded.Name.size(), kProgramNameLength);
        EXPECT_EQ(StoredValues(loaded), StoredValues(generated[index].Program));
        EXPECT_GT(NamedCalibres(loaded, 0), 0) << loaded.Name;
        for (std::size_t variant = 0; variant < kClassVariants; ++variant) {
            ExpectFitsTheMachine(loaded, variant);
        }
        sortedByColour += NamedCalibres(loaded, 1) > 0 ? 1 : 0;
    }
    EXPECT_GE(sortedByColour, 1) << "no program shows the colour classes";
}

// A date "dd-mm-yy" of 2026 as a sortable number, or nothing when it is no such date.
std::optional<int> DateIn2026(const std::string& text)
{
    if (text.size() != 8 || text[2] != '-' || text[5] != '-' || text.substr(6) != "26") {
        return std::nullopt;
    }
    const int day = Number(text.substr(0, 2));
    const int month = Number(text.substr(3, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    return month * 100 + day;
}

TEST(DemoDataTest, EveryNoteLoadsBackUnderAStoredProgramAndItsWeightsAddUp)
{
    TempFolder folder;
    RunGenerator(folder);
    const ProgramStore store(folder / "programmi.lm3");
    NoteArchive archive(folder.Path());
    const std::vector<DeliveryNote> generated = DemoNotes();
    ASSERT_EQ(archive.ListNotes().Count, static_cast<int>(generated.size()));
    int previousDate = 0;
    for (std::size_t index = 0; index < generated.size(); ++index) {
        DeliveryNote read;
        ASSERT_TRUE(archive.ReadNote(static_cast<int>(index) + 1, read));
        SCOPED_TRACE("note " + std::to_string(index + 1) + " " + read.ProducerName);
        // Nothing was cut to its field's width.
        auto stored = NoteFieldTexts(read);
        auto meant = NoteFieldTexts(generated[index]);
        for (std::size_t field = 0; field < stored.size(); ++field) {
            EXPECT_EQ(TrimmedLeft(TrimmedRight(*stored[field])), *meant[field]) << field;
        }

        GradingProgram program;
        ASSERT_TRUE(store.LoadProgram(Number(read.ProgramNumber), program));
        const int named = NamedCalibres(program, 0);
        long long graded = 0;
        for (int calibre = 0; calibre < kNoteCalibreCount; ++calibre) {
            const int grams = Number(read.CalibreTotal[static_cast<std::size_t>(calibre)]);
            EXPECT_GE(grams, 0);
            EXPECT_EQ(grams > 0, calibre < named) << "calibre " << calibre + 1;
            graded += grams;
        }
        const int selection = Number(read.SelectionReject);
        EXPECT_GT(selection, 0);
        EXPECT_LT(Number(read.BenchReject), graded) << "the bench waste lies inside the calibres";
        EXPECT_EQ(Number(read.LotTotal),
                  RoundHalfEven(static_cast<double>(graded + selection) / 1000.0));

        const std::optional<int> date = DateIn2026(read.NoteDate);
        ASSERT_TRUE(date.has_value()) << read.NoteDate;
        EXPECT_GE(*date, previousDate) << "the archive keeps the order the lots ended in";
        previousDate = *date;
    }
}

TEST(DemoDataTest, TheFirstStartFindsALotInProgressOnAStoredProgram)
{
    TempFolder folder;
    RunGenerator(folder);
    const DemoLot lot = DemoLotInProgress();
    WorkStateRestored restored;
    ASSERT_TRUE(LoadWorkState(folder.Path(), restored));
    EXPECT_EQ(restored.ResumedNote, 0) << "a new lot, not an archived note taken up";
    EXPECT_EQ(restored.PendingProgram, 1);
    EXPECT_EQ(restored.RestoredAccountingProgram, 1);
    const LotHeader header = LoadLotHeader(folder.Path());
    EXPECT_EQ(header.Code, lot.Header.Code);
    EXPECT_EQ(header.Description, lot.Header.Description);
    EXPECT_EQ(header.Number, lot.Header.Number);
    EXPECT_EQ(restored.Note.ProducerName, header.Description) << "one lot in both files";
    EXPECT_EQ(Number(restored.Note.CalibreTotal[0]), 0) << "nothing weighed yet";
}

std::vector<std::string> Snapshot(const TempFolder& folder)
{
    std::vector<std::string> files;
    for (const char* name : {"programmi.lm3", "bolle.dat", "lm3.tmp", "dati.tmp", "lotti.db"}) {
        files.push_back(folder.Exists(name) ? folder.Read(name) : "(missing)");
    }
    return files;
}

TEST(DemoDataTest, ASecondRunLeavesWhatTheOperatorChangedAlone)
{
    TempFolder folder;
    RunGenerator(folder);
    ProgramStore(folder / "programmi.lm3").DeleteProgram(2);
    NoteArchive(folder.Path()).RemoveNoteRecord(1);
    SaveLotHeader(folder.Path(), LotHeader{"0099", "ALTRO PRODUTTORE", "", "7"});
    const std::vector<std::string> before = Snapshot(folder);
    const std::string output = RunGenerator(folder);
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 4) << output;
}

// The workstation's first start leaves an empty archive behind, and an operator may have kept
// one part of the demo's data and not another: each part is written only where it is missing.
struct Missing {
    const char* Kept;  // the file the folder has before the run
    std::string Bytes;
    bool KeptAsItWas;
    int ExpectedNotes;
    bool ExpectedLot;
};

class DemoDataPartsTest : public ::testing::TestWithParam<Missing> {};

TEST_P(DemoDataPartsTest, WritesEachPartOnlyWhereTheFolderHasNone)
{
    TempFolder folder;
    folder.Write(GetParam().Kept, GetParam().Bytes);
    RunGenerator(folder);
    EXPECT_EQ(folder.Read(GetParam().Kept) == GetParam().Bytes, GetParam().KeptAsItWas);
    EXPECT_EQ(NoteArchive(folder.Path()).ListNotes().Count, GetParam().ExpectedNotes);
    EXPECT_EQ(folder.Exists("lm3.tmp"), GetParam().ExpectedLot);
    EXPECT_FALSE(ProgramStore(folder / "programmi.lm3").ListPrograms().empty());
}

INSTANTIATE_TEST_SUITE_P(Parts, DemoDataPartsTest,
                         ::testing::Values(Missing{"bolle.dat", "", false,
                                                   static_cast<int>(DemoNotes().size()), true},
                                           Missing{"dati.tmp", "[dati]\r\ncodice=0099\r\n", true,
                                                   static_cast<int>(DemoNotes().size()), false}));

// The history opens on the current month: the demo's lots fill the four weeks before today,
// working days only, and come out the same for the same day.
TEST(DemoDataTest, TheLotHistoryFillsTheWeeksBeforeToday)
{
    const LocalDateTime today{2026, 12, 14, 10, 0, 0};  // a Monday
    const std::vector<ClosedLot> lots = DemoLotHistory(today);
    ASSERT_GE(lots.size(), 24u * 3);
    EXPECT_GE(lots.front().StartedAt, "2026-11-16 00:00:00");
    EXPECT_LT(lots.back().ClosedAt, "2026-12-14 00:00:00");
    for (const ClosedLot& lot : lots) {
        EXPECT_NE(lot.ClosedAt.substr(0, 10), "2026-12-13") << "a Sunday";
        EXPECT_LT(lot.StartedAt, lot.ClosedAt);
        EXPECT_GT(lot.TotalGrams, 0);
    }
    EXPECT_EQ(DemoLotHistory(today).back().ClosedAt, lots.back().ClosedAt);
}

// No folder, two folders, an option alone or beside a folder: each is refused with the usage
// on the error output, before anything is written anywhere.
TEST(DemoDataTest, RefusesAnythingButOneFolder)
{
    const TempFolder first;
    const TempFolder second;
    const std::string one = first.Path().string();
    const std::string two = second.Path().string();
    const std::vector<std::vector<std::string>> refused{
        {}, {one, two}, {"--help"}, {"-h", one}, {one, "--force"}};
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ChildProcess tool(ORTAVEL_DATI_DEMO, arguments, {});
        EXPECT_EQ(tool.WaitForExit(10s), 2);
        EXPECT_EQ(tool.Output(), "") << "the usage goes to the error output";
    }
    EXPECT_TRUE(std::filesystem::is_empty(first.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(second.Path()));
}

}  // namespace
}  // namespace ortavel::sim::testing
