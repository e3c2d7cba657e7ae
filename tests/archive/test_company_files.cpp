/*
 * Checks three small files kept in a given folder: a four-line company header, per-category staff
 * and cost texts, and appended oscilloscope traces. Header and costs are fixed-width texts. Saving
 * cuts or pads each field and writes over the start of the file. Loading pads a short file with
 * blanks and gives defaults when the file is missing. Each trace is appended to a file named by
 * its line number, as a time line and a sample line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/company_files.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

std::string Blanks(std::size_t count)
{
    return std::string(count, ' ');
}

// A missing file gives a built-in first line and four lines of kCompanyLineWidth characters, and
// loading does not create the file.
TEST(CompanyHeaderTest, MissingFileGivesTheMakersHeaderInFourLinesOf24)
{
    const TempFolder folder;
    const CompanyHeader header = LoadCompanyHeader(folder.Path());
    EXPECT_EQ(header[0], "ORTAVEL CALIBRATRICI    ");
    for (const std::string& line : header) {
        EXPECT_EQ(line.size(), kCompanyLineWidth);
    }
    EXPECT_FALSE(folder.Exists("lm3.az"));
}

// The four lines are written back to back with no separators, 96 bytes in all. The 34-character
// line keeps its first 24 characters, and shorter lines are padded with blanks.
TEST(CompanyHeaderTest, SaveCutsOrPadsEachLineTo24AndLoadReadsThemBack)
{
    const TempFolder folder;
    const std::string longLine = "Cooperativa Frutta Bella di Cesena";  // 34 characters
    SaveCompanyHeader(folder.Path(), {longLine, "", "Via Roma 1", "47521 Cesena (FC)"});

    const std::string expected = longLine.substr(0, 24) + Blanks(24) + "Via Roma 1" + Blanks(14) +
                                 "47521 Cesena (FC)" + Blanks(7);
    EXPECT_EQ(folder.Read("lm3.az"), expected);

    const CompanyHeader header = LoadCompanyHeader(folder.Path());
    EXPECT_EQ(header[0], longLine.substr(0, 24));
    EXPECT_EQ(header[1], Blanks(24));
    EXPECT_EQ(header[3], "47521 Cesena (FC)" + Blanks(7));
}

// Bytes past the first 96 survive a save, while a shorter file grows to exactly 96 with nothing of
// its old text left.
TEST(CompanyHeaderTest, SaveOverwritesTheStartOfTheFileOnly)
{
    const TempFolder folder;
    folder.Write("lm3.az", std::string(96, 'o') + "tail");
    SaveCompanyHeader(folder.Path(), {"A", "B", "C", "D"});
    EXPECT_EQ(folder.Read("lm3.az"),
              "A" + Blanks(23) + "B" + Blanks(23) + "C" + Blanks(23) + "D" + Blanks(23) + "tail");

    folder.Write("lm3.az", "short");
    SaveCompanyHeader(folder.Path(), {"A", "B", "C", "D"});
    EXPECT_EQ(folder.Read("lm3.az").size(), 96u);
}

TEST(CompanyHeaderTest, ShortFileGivesItsLinesPaddedWithBlanks)
{
    const TempFolder folder;
    folder.Write("lm3.az", std::string(24, 'a') + "bb");
    const CompanyHeader header = LoadCompanyHeader(folder.Path());
    EXPECT_EQ(header[0], std::string(24, 'a'));
    EXPECT_EQ(header[1], "bb" + Blanks(22));
    EXPECT_EQ(header[2], Blanks(24));
    EXPECT_EQ(header[3], Blanks(24));
}

// Without the file, each category reads as zeros filling its two widths, 2 for persons and 6 for
// cost.
TEST(CostSettingsTest, MissingFileGivesZeroTexts)
{
    const TempFolder folder;
    for (const CostCategory& category : LoadCostSettings(folder.Path()).Categories) {
        EXPECT_EQ(category.Persons, "00");
        EXPECT_EQ(category.Cost, "000000");
    }
}

// Each category takes 8 bytes, persons right-aligned in 2 and cost in 6, so three categories fill
// 24 bytes. Loading returns the texts with their blanks.
TEST(CostSettingsTest, SaveAlignsEachTextAndLoadKeepsTheBlanks)
{
    const TempFolder folder;
    SaveCostSettings(folder.Path(), {{{{"2", "30000"}, {"1", "24000"}, {"", ""}}}});
    EXPECT_EQ(folder.Read("q83.cst"), " 2 30000 1 24000" + Blanks(8));

    const CostSettings costs = LoadCostSettings(folder.Path());
    EXPECT_EQ(costs.Categories[0].Persons, " 2");
    EXPECT_EQ(costs.Categories[0].Cost, " 30000");
    EXPECT_EQ(costs.Categories[1].Cost, " 24000");
    EXPECT_EQ(costs.Categories[2].Persons, "  ");
    EXPECT_EQ(costs.Categories[2].Cost, Blanks(6));
}

// The old file's bytes past position 24, here "tail", are kept.
TEST(CostSettingsTest, LongerTextShiftsWhatFollowsAndOnly24BytesAreWritten)
{
    const TempFolder folder;
    folder.Write("q83.cst", std::string(24, '9') + "tail");
    SaveCostSettings(folder.Path(), {{{{"100", "1234567"}, {"1", "2"}, {"3", "4"}}}});
    // "100" + "1234567" take 10 bytes: everything after moves two places and the end is lost.
    EXPECT_EQ(folder.Read("q83.cst"), "1001234567 1     2 3    tail");
}

// The 10 bytes give the first category whole and the second only its persons; everything after
// reads as blanks.
TEST(CostSettingsTest, ShortFileReadsAsPaddedWithBlanks)
{
    const TempFolder folder;
    folder.Write("q83.cst", " 3  1000 4");
    const CostSettings costs = LoadCostSettings(folder.Path());
    EXPECT_EQ(costs.Categories[0].Persons, " 3");
    EXPECT_EQ(costs.Categories[0].Cost, "  1000");
    EXPECT_EQ(costs.Categories[1].Persons, " 4");
    EXPECT_EQ(costs.Categories[1].Cost, Blanks(6));
    EXPECT_EQ(costs.Categories[2].Persons, "  ");
}

// Builds a trace in the shape the code reads: element 0 is the time, elements 1 and 2 are not
// logged, and the rest are the samples 0, 1, 2 and so on.
std::vector<std::string> Trace(const std::string& time, std::size_t sampleCount)
{
    std::vector<std::string> trace{time, "skip1", "skip2"};
    for (std::size_t sample = 0; sample < sampleCount; ++sample) {
        trace.push_back(std::to_string(sample));
    }
    return trace;
}

// The samples joined by commas, with no trailing comma.
std::string SampleLine(std::size_t sampleCount)
{
    std::string line;
    for (std::size_t sample = 0; sample < sampleCount; ++sample) {
        line += (sample == 0 ? "" : ",") + std::to_string(sample);
    }
    return line;
}

// Each call appends "T=" and the time, then the sample line, each ending in CR LF. Only the first
// 100 samples are kept, so the 120-sample trace logs the same sample line as a 100-sample one.
TEST(OscilloscopeTraceTest, EachTraceIsAppendedAsTwoLinesToTheFileOfItsLine)
{
    const TempFolder folder;
    AppendOscilloscopeTrace(folder.Path(), 1, Trace("125", 100));
    AppendOscilloscopeTrace(folder.Path(), 1, Trace("7", 120));  // samples past 100 not logged
    EXPECT_EQ(folder.Read("ondal1.osc"),
              "T=125\r\n" + SampleLine(100) + "\r\nT=7\r\n" + SampleLine(100) + "\r\n");

    AppendOscilloscopeTrace(folder.Path(), 3, Trace("9", 100));
    EXPECT_TRUE(folder.Exists("ondal3.osc"));
}

// A trace holding only a time logs an empty sample line, while an empty trace adds nothing at all.
TEST(OscilloscopeTraceTest, ShortTraceLogsTheSamplesItHasAndEmptyTraceNothing)
{
    const TempFolder folder;
    AppendOscilloscopeTrace(folder.Path(), 2, Trace("5", 3));
    AppendOscilloscopeTrace(folder.Path(), 2, {"6"});
    AppendOscilloscopeTrace(folder.Path(), 2, {});
    EXPECT_EQ(folder.Read("ondal2.osc"), "T=5\r\n0,1,2\r\nT=6\r\n\r\n");
}

TEST(OscilloscopeTraceTest, UnwritableFileThrows)
{
    const TempFolder folder;
    // The folder does not exist, so the append fails with FileError instead of creating it.
    EXPECT_THROW(AppendOscilloscopeTrace(folder / "missing-folder", 1, Trace("1", 100)), FileError);
}

}  // namespace
}  // namespace ortavel
