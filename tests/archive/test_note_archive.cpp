/*
 * Checks NoteArchive, which keeps delivery notes as fixed-size records in one archive file in its
 * folder, and NoteRecord, which lays a note out as one record. Records are numbered from 1 and
 * read back raw, padding included. A write past the end appends, a write to an existing record
 * replaces the file whole, and a removal shifts later records up. A trailing partial record is not
 * counted, is replaced by the next append and is cut off by CutTornRecord. The archive is found
 * under any letter case of its name, and a missing folder makes listing and writing fail with
 * FileError.
 */
#include "archive/note_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/file_size_limit.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every field holds a value of its own, so that a field written at the wrong place shows.
DeliveryNote FixtureNote()
{
    DeliveryNote note;
    note.ProgramNumber = "7";
    note.NoteDate = "05-03-24";
    note.NoteTime = "14:30";
    note.LotTotal = "12500";
    note.NoteNumber = "123";
    note.ProducerCode = "P01";
    note.ProducerName = "Azienda Agricola Rossi Mario";
    note.Remark = "Mele Golden è prima scelta"_cp;
    // The calibre texts cover each quantity rule: a decimal in thousandths with halves rounded to
    // even, text without a point kept, a bad number as 0, empty as blanks, a negative value, and a
    // long value cut to 8 bytes.
    note.CalibreTotal = {"1.0625", "1234",      "1.x",    "0.1875", "",    "-1.5",
                         "12.5",   "123456789", "2.0625", "0",      "99.", "7"};
    note.BenchReject = "3.25";
    note.SelectionReject = "40";
    return note;
}

// The same note as its record, written out by hand field by field.
std::string FixtureRecord()
{
    // Field widths in order: program 2, date 8, time 5, lot total 8, note number 6, code 4, name
    // 20 and remark 30. Then come twelve calibres of 8 and the two rejects of 8, 195 bytes in all.
    // "1.0625" gives 1062.5, stored as 1062, while "0.1875" gives 187.5, stored as 188.
    return std::string(" 7") + "05-03-24" + "14:30" + "   12500" + "123   " + "P01 " +
           "Azienda Agricola Ros" + "Mele Golden \xE8 prima scelta    " + "    1062" + "    1234" +
           "       0" + "     188" + "        " + "   -1500" + "   12500" + "12345678" +
           "    2062" + "       0" + "   99000" + "       7" + "    3250" + "      40";
}

// Only the program, the note number and the name are set; every other field is left empty.
DeliveryNote NumberedNote(int number)
{
    DeliveryNote note;
    note.ProgramNumber = std::to_string(number);
    note.NoteNumber = "N" + std::to_string(number);
    note.ProducerName = "Produttore " + std::to_string(number);
    return note;
}

std::string NumberedRecord(int number)
{
    return NoteRecord(NumberedNote(number));
}

class NoteArchiveTest : public ::testing::Test {
protected:
    std::string Archive() const { return folder_.Read("bolle.dat"); }
    void WriteArchive(const std::string& bytes) const { folder_.Write("bolle.dat", bytes); }

    testing::TempFolder folder_;
    // Declared after folder_, so it is built from a folder that already exists.
    NoteArchive archive_{folder_.Path()};
};

TEST_F(NoteArchiveTest, WritesTheFixtureNoteByteForByte)
{
    archive_.WriteNote(1, FixtureNote());

    ASSERT_EQ(FixtureRecord().size(), kNoteRecordSize);
    EXPECT_EQ(Archive(), FixtureRecord());
}

TEST_F(NoteArchiveTest, ReadsEveryFieldRawWithItsPadding)
{
    WriteArchive(NumberedRecord(1) + FixtureRecord());

    DeliveryNote note;
    // Records are numbered from 1, so record 2 is the fixture after NumberedRecord(1).
    ASSERT_TRUE(archive_.ReadNote(2, note));

    EXPECT_EQ(note.ProgramNumber, " 7");
    EXPECT_EQ(note.NoteNumber, "123   ");
    EXPECT_EQ(note.ProducerName, "Azienda Agricola Ros");
    EXPECT_EQ(note.Remark, "Mele Golden è prima scelta    "_cp);
    EXPECT_EQ(note.CalibreTotal[0], "    1062");
    EXPECT_EQ(note.CalibreTotal[11], "       7");
    EXPECT_EQ(note.SelectionReject, "      40");
    // The raw fields no longer hold a decimal point, so writing them again gives the same bytes.
    EXPECT_EQ(NoteRecord(note), FixtureRecord());
}

struct FieldCase {
    std::string Name;
    std::function<void(DeliveryNote&)> Fill;
    std::size_t Offset;
    std::string Stored;
};

class FieldRuleTest : public ::testing::TestWithParam<FieldCase> {};

// Each case fills one field of an otherwise empty note and checks only the bytes at that field's
// offset.
TEST_P(FieldRuleTest, StoresTheFieldByItsRule)
{
    DeliveryNote note;
    GetParam().Fill(note);

    const std::string record = NoteRecord(note);

    ASSERT_EQ(record.size(), kNoteRecordSize);
    EXPECT_EQ(record.substr(GetParam().Offset, GetParam().Stored.size()), GetParam().Stored);
}

// Offsets follow the record layout: program 0, lot total 15, note number 23, name 33, first
// calibre 83, last calibre 171, bench reject 179 and selection reject 187. The lot total keeps its
// point as text, and a huge quantity still fills only its 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    NoteFields, FieldRuleTest,
    ::testing::Values(
        FieldCase{"LongNameCutTo20",
                  [](DeliveryNote& n) { n.ProducerName = "ABCDEFGHIJKLMNOPQRSTUVWXY"; }, 33,
                  "ABCDEFGHIJKLMNOPQRST" + std::string(30, ' ')},
        FieldCase{"ProgramRightAligned", [](DeliveryNote& n) { n.ProgramNumber = "7"; }, 0, " 7"},
        FieldCase{"WideProgramCutToItsStart", [](DeliveryNote& n) { n.ProgramNumber = "123"; }, 0,
                  "12"},
        FieldCase{"NoteNumberLeftAligned", [](DeliveryNote& n) { n.NoteNumber = "123"; }, 23,
                  "123   "},
        FieldCase{"DecimalQuantityInThousandthsHalfToEven",
                  [](DeliveryNote& n) { n.CalibreTotal[0] = "1.0625"; }, 83, "    1062"},
        FieldCase{"QuantityWithoutPointUnchanged",
                  [](DeliveryNote& n) { n.CalibreTotal[0] = "1234"; }, 83, "    1234"},
        FieldCase{"QuantityWithPointNotANumberIsZero",
                  [](DeliveryNote& n) { n.CalibreTotal[11] = "1.x"; }, 171, "       0"},
        FieldCase{"TwelveAndAHalf", [](DeliveryNote& n) { n.BenchReject = "12.5"; }, 179,
                  "   12500"},
        FieldCase{"SelectionRejectIsAQuantity",
                  [](DeliveryNote& n) { n.SelectionReject = "0.0625"; }, 187, "      62"},
        FieldCase{"LotTotalIsNoQuantity", [](DeliveryNote& n) { n.LotTotal = "1.5"; }, 15,
                  "     1.5"},
        FieldCase{"HugeQuantityStaysInItsField",
                  [](DeliveryNote& n) { n.CalibreTotal[4] = "1.0e300"; }, 115, "92233720"}),
    [](const ::testing::TestParamInfo<FieldCase>& fieldCase) { return fieldCase.param.Name; });

TEST_F(NoteArchiveTest, ListingAMissingArchiveCreatesItEmpty)
{
    // Listing a missing archive creates it empty.
    const NoteList list = archive_.ListNotes();

    EXPECT_EQ(list.Count, 0);
    EXPECT_TRUE(list.Lines.empty());
    ASSERT_TRUE(folder_.Exists("bolle.dat"));
    EXPECT_EQ(Archive(), "");
}

TEST_F(NoteArchiveTest, ListsOneRawLinePerRecord)
{
    WriteArchive(FixtureRecord() + NumberedRecord(12));

    const NoteList list = archive_.ListNotes();

    EXPECT_EQ(list.Count, 2);
    // Each line is the 1-based record number in 4 characters, then date, time, program, note
    // number, code and name as stored, joined by single blanks. Empty fields show as blanks.
    EXPECT_THAT(list.Lines, ElementsAre("   1 05-03-24 14:30  7 123    P01  Azienda Agricola Ros",
                                        "   2 " + std::string(8, ' ') + " " + std::string(5, ' ') +
                                            " 12 N12         Produttore 12       "));
}

TEST_F(NoteArchiveTest, IgnoresATrailingPartialRecordInTheCount)
{
    // The 100 extra bytes are fewer than a record, so the count stays at 2.
    WriteArchive(NumberedRecord(1) + NumberedRecord(2) + std::string(100, 'x'));

    EXPECT_EQ(archive_.ListNotes().Count, 2);
}

TEST_F(NoteArchiveTest, ReadsATrailingPartialRecordPaddedWithBlanks)
{
    WriteArchive(NumberedRecord(1) + " 9" + "01-02-03");

    DeliveryNote note = FixtureNote();
    // Record 2 has only its first 10 bytes; ReadNote still returns true and fills the rest with
    // blanks.
    ASSERT_TRUE(archive_.ReadNote(2, note));

    EXPECT_EQ(note.ProgramNumber, " 9");
    EXPECT_EQ(note.NoteDate, "01-02-03");
    EXPECT_EQ(note.ProducerName, std::string(20, ' '));
}

TEST_F(NoteArchiveTest, ReadingBeyondTheEndLeavesTheNoteUnchanged)
{
    WriteArchive(NumberedRecord(1));
    DeliveryNote note = FixtureNote();

    // Number 0 and a number past the end both return false and leave the note as it was.
    EXPECT_FALSE(archive_.ReadNote(2, note));
    EXPECT_FALSE(archive_.ReadNote(0, note));
    EXPECT_EQ(NoteRecord(note), FixtureRecord());
}

TEST_F(NoteArchiveTest, ReadingWithoutArchiveFindsNothingAndCreatesNothing)
{
    DeliveryNote note;

    // Reading never creates the archive.
    EXPECT_FALSE(archive_.ReadNote(1, note));
    EXPECT_FALSE(folder_.Exists("bolle.dat"));
}

TEST_F(NoteArchiveTest, WritingAnExistingRecordOverwritesOnlyIt)
{
    WriteArchive(NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3));

    // Only the second record's bytes, 195 to 389, change.
    archive_.WriteNote(2, FixtureNote());

    EXPECT_EQ(Archive(), NumberedRecord(1) + FixtureRecord() + NumberedRecord(3));
}

// The old archive is never written into: one still open holds every old record, the one now in
// its place every new one, so a crash part-way finds either whole.
TEST_F(NoteArchiveTest, OverwritingARecordReplacesTheArchiveWhole)
{
    const std::string old = NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3);
    WriteArchive(old);
    // This stream is opened on the old file before the write.
    std::ifstream before(folder_ / "bolle.dat", std::ios::binary);

    archive_.WriteNote(2, FixtureNote());

    // The open stream still reads every old byte, so the write put a new file in place instead of
    // changing the old one.
    const std::string kept{std::istreambuf_iterator<char>(before), {}};
    EXPECT_EQ(kept, old);
    EXPECT_EQ(Archive(), NumberedRecord(1) + FixtureRecord() + NumberedRecord(3));
}

TEST_F(NoteArchiveTest, WritingPastTheEndAppendsAsTheNextRecord)
{
    WriteArchive(NumberedRecord(1));

    archive_.WriteNote(2, NumberedNote(2));
    // Number 7 is past the end, so the note goes to the next record, 3, leaving no gap.
    archive_.WriteNote(2 + 5, NumberedNote(3));

    EXPECT_EQ(Archive(), NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3));
}

// A full disk at the end of a lot: the archive keeps its 21 whole records, no torn 22nd, and
// the next end of lot, with room again, stores the note as record 22.
TEST_F(NoteArchiveTest, AnAppendThatFailsPartWayLeavesTheArchiveAsItWas)
{
    std::string records;
    for (int number = 1; number <= 21; ++number) {
        records += NumberedRecord(number);
    }
    WriteArchive(records);
    {
        // The file may grow by only one byte, so the 195-byte append fails part-way.
        const testing::FileSizeLimit fullDisk(records.size() + 1);
        EXPECT_THROW(archive_.WriteNote(22, NumberedNote(22)), FileError);
    }
    // The failed append leaves no bytes of the 22nd record behind.
    EXPECT_EQ(Archive(), records);

    archive_.WriteNote(22, NumberedNote(22));
    EXPECT_EQ(Archive(), records + NumberedRecord(22));
}

// Killed between writing what fitted and cutting it back, an append leaves half a note at the
// end; the start-up cuts it off, so it is never read back as the next note.
TEST_F(NoteArchiveTest, AnAppendKilledOnAFullDiskLeavesNoHalfNoteAfterTheStartUp)
{
    const std::string records = NumberedRecord(1) + NumberedRecord(2);
    WriteArchive(records);
    // The write of record 3 is stopped once the file is 100 bytes longer than the two records,
    // before it can cut those bytes back.
    ASSERT_TRUE(testing::KilledWhenAFileGrowsPast(
        records.size() + 100, [this] { archive_.WriteNote(3, NumberedNote(3)); }));
    ASSERT_EQ(Archive().size(), records.size() + 100);

    // The start-up step cuts the file back to a whole number of records.
    archive_.CutTornRecord();

    EXPECT_EQ(Archive(), records);
    DeliveryNote note;
    EXPECT_FALSE(archive_.ReadNote(3, note));
}

TEST_F(NoteArchiveTest, CuttingATornRecordKeepsEveryWholeOne)
{
    const std::string whole = NumberedRecord(1) + NumberedRecord(2);
    // A whole archive stays as it is, and a 100-byte tail is cut off. A 194-byte file, one byte
    // short of a record, is cut to nothing, and an empty file stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {whole, whole},
        {whole + std::string(100, 'x'), whole},
        {std::string(194, 'x'), ""},
        {"", ""},
    };
    for (const auto& [before, after] : cases) {
        WriteArchive(before);

        archive_.CutTornRecord();

        EXPECT_EQ(Archive(), after) << before.size() << " bytes";
    }
    std::filesystem::remove(folder_ / "bolle.dat");
    // Cutting does not create a missing archive.
    archive_.CutTornRecord();
    EXPECT_FALSE(folder_.Exists("bolle.dat"));
}

TEST_F(NoteArchiveTest, WritingCreatesAMissingArchive)
{
    // A missing archive is created, and the note becomes record 1 although number 4 was asked for.
    archive_.WriteNote(4, FixtureNote());

    EXPECT_EQ(Archive(), FixtureRecord());
}

// A note appended after the partial bytes would sit off the record grid and never be read back
// at its number, so it takes the partial record's place.
TEST_F(NoteArchiveTest, AppendingReplacesATrailingPartialRecord)
{
    // Numbers 2, 3 and 9 all land at record 2, over the 100 partial bytes.
    for (const int n : {2, 3, 9}) {
        WriteArchive(NumberedRecord(1) + std::string(100, 'x'));

        archive_.WriteNote(n, FixtureNote());

        EXPECT_EQ(Archive(), NumberedRecord(1) + FixtureRecord()) << "record " << n;
        DeliveryNote note;
        ASSERT_TRUE(archive_.ReadNote(2, note));
        EXPECT_EQ(NoteRecord(note), FixtureRecord());
    }
}

TEST_F(NoteArchiveTest, RemovingTheFirstOfThreeMovesTheOthersUp)
{
    WriteArchive(NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3));

    // Each record after the removed one moves up by one place.
    archive_.RemoveNoteRecord(1);

    EXPECT_EQ(Archive(), NumberedRecord(2) + NumberedRecord(3));
    EXPECT_EQ(archive_.ListNotes().Count, 2);
}

TEST_F(NoteArchiveTest, RemovingAMiddleAndTheLastRecord)
{
    WriteArchive(NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3));

    archive_.RemoveNoteRecord(2);
    EXPECT_EQ(Archive(), NumberedRecord(1) + NumberedRecord(3));

    // Record 3 has become record 2, so removing 2 again drops the last record.
    archive_.RemoveNoteRecord(2);
    EXPECT_EQ(Archive(), NumberedRecord(1));
}

TEST_F(NoteArchiveTest, RemovingTheOnlyRecordDeletesTheArchiveUntilTheNextListing)
{
    WriteArchive(NumberedRecord(1));

    // The file is deleted rather than left empty, and the next ListNotes creates it again.
    archive_.RemoveNoteRecord(1);

    EXPECT_FALSE(folder_.Exists("bolle.dat"));
    EXPECT_FALSE(archive_.NoteUsesProgram(1));
    EXPECT_EQ(archive_.ListNotes().Count, 0);
    EXPECT_TRUE(folder_.Exists("bolle.dat"));
}

TEST_F(NoteArchiveTest, RemovingDropsATrailingPartialRecord)
{
    // Only whole records are kept after a removal.
    WriteArchive(NumberedRecord(1) + NumberedRecord(2) + std::string(100, 'x'));

    archive_.RemoveNoteRecord(1);

    EXPECT_EQ(Archive(), NumberedRecord(2));
}

TEST_F(NoteArchiveTest, RemovingFromAPartialRecordAloneDeletesTheArchive)
{
    // 194 bytes hold no whole record, so nothing is left and the file goes.
    WriteArchive(std::string(194, 'x'));

    archive_.RemoveNoteRecord(1);

    EXPECT_FALSE(folder_.Exists("bolle.dat"));
}

TEST_F(NoteArchiveTest, RemovingANumberBeyondTheEndKeepsEveryRecord)
{
    WriteArchive(NumberedRecord(1) + NumberedRecord(2));

    // Number 3 is past the two records, so nothing is removed.
    archive_.RemoveNoteRecord(3);

    EXPECT_EQ(Archive(), NumberedRecord(1) + NumberedRecord(2));
}

TEST_F(NoteArchiveTest, RemovingLeavesNoTemporaryFileAndClearsAnOldOne)
{
    WriteArchive(NumberedRecord(1) + NumberedRecord(2));
    // A leftover file under this name must be gone after the removal.
    folder_.Write("Bolle.new", "half written");

    archive_.RemoveNoteRecord(1);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Only the archive remains in the folder.
    EXPECT_THAT(names, ElementsAre("bolle.dat"));
}

TEST_F(NoteArchiveTest, RemovingWithoutArchiveDoesNothing)
{
    // Removing from a missing archive creates nothing.
    archive_.RemoveNoteRecord(1);

    EXPECT_FALSE(folder_.Exists("bolle.dat"));
}

TEST_F(NoteArchiveTest, NoProgramIsUsedWithoutArchive)
{
    EXPECT_FALSE(archive_.NoteUsesProgram(7));
    EXPECT_FALSE(folder_.Exists("bolle.dat"));
}

TEST_F(NoteArchiveTest, FindsTheProgramNumberOfAnyRecord)
{
    // The program fields are "12", " 7", "7 " and a blank field, followed by a two-byte partial
    // record " 5".
    WriteArchive(NumberedRecord(12) + FixtureRecord() + "7 " + std::string(193, ' ') + "  " +
                 std::string(193, ' ') + " 5");

    EXPECT_TRUE(archive_.NoteUsesProgram(7));
    EXPECT_TRUE(archive_.NoteUsesProgram(12));
    // "7 " and a blank field are no numbers; the partial record " 5" is no record.
    EXPECT_FALSE(archive_.NoteUsesProgram(5));
    // A blank program field does not count as 0.
    EXPECT_FALSE(archive_.NoteUsesProgram(0));
    EXPECT_FALSE(archive_.NoteUsesProgram(1));
}

class ArchiveSpellingTest : public ::testing::TestWithParam<std::string> {
protected:
    testing::TempFolder folder_;
    NoteArchive archive_{folder_.Path()};
};

TEST_P(ArchiveSpellingTest, AnyLetterCaseIsTheSameArchive)
{
    const std::string name = GetParam();
    // The archive exists only under this spelling.
    folder_.Write(name, NumberedRecord(1) + NumberedRecord(2));

    EXPECT_EQ(archive_.ListNotes().Count, 2);
    EXPECT_TRUE(archive_.NoteUsesProgram(2));
    archive_.WriteNote(3, FixtureNote());
    DeliveryNote note;
    ASSERT_TRUE(archive_.ReadNote(3, note));
    EXPECT_EQ(NoteRecord(note), FixtureRecord());
    archive_.RemoveNoteRecord(1);
    // Writes and removals keep the file under the name it was found with.
    EXPECT_EQ(folder_.Read(name), NumberedRecord(2) + FixtureRecord());
    EXPECT_FALSE(folder_.Exists("bolle.dat"));

    // Two more removals empty the archive, so the file is deleted under its own name.
    archive_.RemoveNoteRecord(1);
    archive_.RemoveNoteRecord(1);
    EXPECT_FALSE(folder_.Exists(name));
}

INSTANTIATE_TEST_SUITE_P(Spellings, ArchiveSpellingTest,
                         ::testing::Values("Bolle.dat", "BOLLE.DAT", "bOlLe.DaT"));

TEST(NoteArchiveErrors, AMissingFolderIsAFileError)
{
    testing::TempFolder folder;
    // The archive's folder does not exist.
    NoteArchive archive(folder / "assente");

    try {
        // ListNotes, which would create a missing archive, fails here with FileError.
        archive.ListNotes();
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Impossibile scrivere il file"));
    }
    // WriteNote fails with the same error type.
    EXPECT_THROW(archive.WriteNote(1, FixtureNote()), FileError);
}

}  // namespace
}  // namespace ortavel
