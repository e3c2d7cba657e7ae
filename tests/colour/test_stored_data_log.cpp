// The stored measurements as text lines and the log file they go to: the comment that goes
// before the next record, the file chosen with "Salva su File", and a file that disappears or
// cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/text.h"
#include "colour/stored_data_log.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace literals;
using namespace std::string_literals;
using testing::TempFolder;

StoredDataRecord RecordWithPixels(std::uint16_t line1, std::uint16_t line2, std::uint16_t line3,
                                  std::uint16_t line4)
{
    StoredDataRecord record;
    const std::uint16_t pixels[] = {line1, line2, line3, line4};
    for (std::size_t line = 0; line < record.Lines.size(); ++line) {
        const auto base = static_cast<std::uint16_t>(10 * (line + 1));
        record.Lines[line] = {.PixelCount = pixels[line],
                              .ColourIndex = static_cast<std::uint16_t>(base + 1),
                              .SurfaceCoverage = static_cast<std::uint16_t>(base + 2),
                              .SurfaceIndex = static_cast<std::uint16_t>(base + 3),
                              .Diameter = static_cast<std::uint16_t>(base + 4),
                              .Class = static_cast<std::uint8_t>(line + 1)};
    }
    return record;
}

TEST(StoredDataLines, OnlyTheLinesThatMeasuredSomethingMakeALine)
{
    EXPECT_EQ(StoredDataLines(RecordWithPixels(120, 0, 0, 5)),
              "1->v=120 ic=11 is=13 cs=12 d=14 c=1\r\n"
              "4->v=5 ic=41 is=43 cs=42 d=44 c=4\r\n");
    EXPECT_EQ(StoredDataLines(RecordWithPixels(0, 0, 0, 0)), "");
    EXPECT_EQ(StoredDataLines(RecordWithPixels(0, 65535, 0, 0)),
              "2->v=65535 ic=21 is=23 cs=22 d=24 c=2\r\n");
}

class StoredDataLogTest : public ::testing::Test {
protected:
    TempFolder folder;
    StoredDataLog log;
    const std::string lines = StoredDataLines(RecordWithPixels(120, 0, 0, 5));
};

TEST_F(StoredDataLogTest, NothingIsWrittenBeforeAFileIsChosen)
{
    log.CommentChanged("mele");
    EXPECT_TRUE(log.Write(lines));
    EXPECT_FALSE(log.File());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(StoredDataLogTest, SavingToAFileAddsTheCommentAtItsEndAndRecordsFollow)
{
    folder.Write("dati.txt", "earlier\r\n");
    log.CommentChanged("Palla rossa");
    ASSERT_TRUE(log.Open(folder / "dati.txt", "Palla rossa"));
    // The comment is in the file already: the first record does not repeat it.
    EXPECT_TRUE(log.PendingComment().empty());
    ASSERT_TRUE(log.Write(lines));
    EXPECT_EQ(folder.Read("dati.txt"), "earlier\r\nPalla rossa\r\n" + lines);
}

TEST_F(StoredDataLogTest, OnlyTheLastCommentChangeGoesBeforeTheNextRecord)
{
    ASSERT_TRUE(log.Open(folder / "dati.txt", "Palla verde"));
    log.CommentChanged("Pesca");
    log.CommentChanged("Però gialla"_cp);
    ASSERT_TRUE(log.Write(lines));
    ASSERT_TRUE(log.Write(lines));
    // Windows-1252 bytes, as the operator's texts are kept.
    EXPECT_EQ(folder.Read("dati.txt"), "Palla verde\r\n" + "Per\xF2 gialla\r\n"s + lines + lines);
}

TEST_F(StoredDataLogTest, AFileThatDisappearedIsNotMadeAgainByARecord)
{
    ASSERT_TRUE(log.Open(folder / "dati.txt", "Palla verde"));
    std::filesystem::remove(folder / "dati.txt");
    log.CommentChanged("Kiwi");
    EXPECT_TRUE(log.Write(lines));
    EXPECT_FALSE(folder.Exists("dati.txt"));
    // Only "Salva su File" makes it again; the comment still waits for the next record.
    EXPECT_EQ(log.PendingComment(), "Kiwi\r\n");
}

TEST_F(StoredDataLogTest, AFailedWriteStopsLogging)
{
    ASSERT_TRUE(log.Open(folder / "dati.txt", "Palla verde"));
    // The name now stands for something that exists but takes no writes.
    std::filesystem::remove(folder / "dati.txt");
    std::filesystem::create_directory(folder / "dati.txt");
    EXPECT_FALSE(log.Write(lines));
    EXPECT_FALSE(log.File());
    EXPECT_TRUE(log.Write(lines));
}

TEST_F(StoredDataLogTest, AFileThatCannotBeMadeIsNoLogFile)
{
    EXPECT_FALSE(log.Open(folder / "missing" / "dati.txt", "Palla verde"));
    EXPECT_FALSE(log.File());
}

}  // namespace
}  // namespace ortavel
