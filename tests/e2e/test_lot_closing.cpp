// A lot from start to end in headless mode against the simulated unit: the accounting counters
// zeroed, the machine grading for a while, the totals read, and the end of the lot storing a
// delivery note and handing it to the traceability folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

#include "archive/note_archive.h"
#include "archive/note_export.h"
#include "archive/work_state.h"
#include "base/formats.h"
#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testing::TempFolder;

class LotClosingScenario : public testing::HeadlessFixture {
protected:
    TempFolder folder;
    TempFolder traceFolder;
};

// The fields of an exported line as a plain shell reader of the semicolon format sees them.
std::vector<std::string> ShellFields(const std::filesystem::path& file, int line)
{
    const std::string command =
        "awk -F'\";\"' 'NR==" + std::to_string(line) +
        " { gsub(/^\"|\"\\r$/, \"\"); for (i = 1; i <= NF; i++) print $i }' " + file.string();
    std::vector<std::string> fields;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return fields;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        std::string field(buffer.data());
        field.pop_back();  // the reader's own line end
        fields.push_back(field);
    }
    pclose(pipe);
    return fields;
}

TEST_F(LotClosingScenario, TheEndOfALotStoresTheUnitsCountersAndTheLotHeader)
{
    sim::SimulatorOptions options;
    options.FirmwareVersion = "OV7 4.21";
    options.PreloadedProgram = 5;
    options.StandbyBeforeGrading = 200ms;
    sim::PseudoTerminalServer unit(options);
    unit.Start();
    WriteSettings(folder, unit.SlavePath(),
                  "[ov7]\r\ncom=1\r\n[custom]\r\nArchiviazione=1\r\nTotali_grammi=1\r\n");
    std::string settings = folder.Read("ov7.ini");
    settings.insert(settings.find("com1="),
                    "cartella_traccia=" + traceFolder.Path().string() + "\r\n");
    folder.Write("ov7.ini", settings);
    SaveLotHeader(
        folder.Path(),
        {.Code = "P07", .Description = "Rossi Mario", .Note = "pesche gialle", .Number = "A12"});

    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    const auto resets = [&unit] {
        const std::vector<std::string> lines = unit.Model()->ReceivedLines();
        return std::count(lines.begin(), lines.end(), "V01\r");
    };
    const auto resetsBefore = resets();
    program->WriteLine("menu Lavorazione/Azzeramento Contabile\nyes");
    ASSERT_TRUE(program->WaitForOutput("vuoi continuare ? -> SI\n", kPatience))
        << program->Output();
    // The counters zeroed, the machine grades some fruit before it stops, into a later second
    // than the lot's start: the lot's times are kept to the second, and the lot starts once the
    // unit has settled after the reset, a moment after the answer.
    const std::time_t answered = std::time(nullptr);
    const auto gradedSinceTheReset = [&] {
        if (resets() == resetsBefore || std::time(nullptr) <= answered + 2) {
            return false;
        }
        const auto grams = unit.Model()->Grading().Accounting()[0].CalibreGrams;
        return std::accumulate(grams.begin(), grams.end(), 0LL) > 0;
    };
    ASSERT_TRUE(testing::RunUntil(gradedSinceTheReset, kPatience, "fruit graded after the reset"));
    // The machine stops with the lot's fruit counted; the encoder view keeps it still.
    unit.Model()->SetStateLetter('2', sim::SimulatorClock::now());
    const auto counted = unit.Model()->Grading().Accounting()[0].CalibreGrams;
    program->WriteLine("menu Lavorazione/Totali");
    program->WriteLine("menu Lavorazione/Fine Partita");
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    DeliveryNote stored;
    ASSERT_TRUE(NoteArchive(folder.Path()).ReadNote(1, stored)) << program->Output();
    const std::string record = folder.Read("bolle.dat").substr(0, kNoteRecordSize);
    std::string expected = "05" + stored.NoteDate + stored.NoteTime +
                           "       0A12   P07 Rossi Mario         pesche gialle                 ";
    long long grams = 0;
    for (std::size_t calibre = 0; calibre < 12; ++calibre) {
        expected += RightAlignedNumber(counted[calibre], 8);
        grams += counted[calibre];
    }
    expected += "       0       0";
    EXPECT_GT(grams, 0) << "the machine graded nothing";
    EXPECT_EQ(record, expected);
    EXPECT_EQ(stored.NoteDate.size(), 8U);
    EXPECT_EQ(stored.NoteDate[2], '-');
    EXPECT_EQ(stored.NoteTime[2], ':');

    const std::string trace = traceFolder.Read("traccia.txt");
    const std::string header = trace.substr(0, trace.find("\r\n") + 2);
    EXPECT_EQ(header.size(), 255U);
    EXPECT_EQ(trace, header + ExportLine(stored));
    const auto fields = ShellFields(traceFolder / "traccia.txt", 2);
    ASSERT_EQ(fields.size(), 19U) << trace;
    EXPECT_EQ(fields[0], "05");
    EXPECT_EQ(fields[1], "P07 ");
    EXPECT_EQ(fields[4], RightAlignedNumber(counted[0], 8));
    EXPECT_EQ(fields[18], "pesche gialle                 ");

    // The lot database keeps the lot as it closed, and the note as "bolle.dat" holds it.
    SqliteDatabase lots(folder / "lotti.db");
    SqliteStatement lot = lots.Prepare(
        "SELECT closing, note_record, note_number, producer_code, producer_name, remark, "
        "work_program, total_grams, calibre_grams, started_at < closed_at FROM lots");
    ASSERT_TRUE(lot.Step());
    EXPECT_EQ(lot.Text(0), "operatore");
    EXPECT_EQ(lot.Integer(1), 1);
    EXPECT_EQ(lot.Text(2) + "|" + lot.Text(3) + "|" + lot.Text(4) + "|" + lot.Text(5),
              "A12|P07|Rossi Mario|pesche gialle");
    EXPECT_EQ(lot.Integer(6), 5);
    EXPECT_EQ(lot.Integer(7), grams);
    EXPECT_TRUE(lot.Text(8).starts_with("[[" + std::to_string(counted[0]) + ",")) << lot.Text(8);
    EXPECT_EQ(lot.Integer(9), 1) << "the lot started before it closed";
    EXPECT_FALSE(lot.Step()) << "one lot, one row";
    SqliteStatement mirror = lots.Prepare("SELECT record, bytes FROM notes");
    ASSERT_TRUE(mirror.Step());
    EXPECT_EQ(mirror.Integer(0), 1);
    EXPECT_EQ(mirror.Blob(1), record);
    EXPECT_FALSE(mirror.Step());
}

}  // namespace
}  // namespace ortavel
