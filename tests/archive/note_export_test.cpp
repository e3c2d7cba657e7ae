/*
 * Checks the export of delivery notes from the archive to a semicolon-separated text file in a
 * second folder. Each test builds notes with Note and writes their records through Folders::Store.
 * It then calls ExportArchive or ExportLastNote; both take the archive folder, the output folder,
 * the output file name and a note to fill. On success the output is compared as the header
 * followed by one fixed-size quoted line per exported note. The filled note is checked to hold the
 * last record read, as stored and with its padding.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/note_archive.h"
#include "archive/note_export.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

// Expected first line of each export in these tests, ending in CR LF; the empty-archive test pins
// its length at 255 bytes.
constexpr std::string_view kHeader =
    "codice programma; codice prod; desc. produttore;data bolla;totale 1 cal;totale 2 cal;"
    "totale 3 cal;totale 4 cal;totale 5 cal;totale 6 cal;totale 7 cal;totale 8 cal;totale 9 cal;"
    "totale 10 cal;totale 11 cal;totale 12 cal;scarto banchi;scarto selezione;note\r\n";

// Builds a note whose fields all differ, so a field exported at the wrong place shows in the
// expected line.
DeliveryNote Note(std::string date, std::string producerName, std::string number)
{
    DeliveryNote note;
    note.ProgramNumber = "7";
    note.NoteDate = std::move(date);
    note.NoteTime = "14:30";
    note.LotTotal = "12500";
    note.NoteNumber = std::move(number);
    note.ProducerCode = "P01";
    note.ProducerName = std::move(producerName);
    note.Remark = "Mele Golden";
    // The calibre totals come out as 100 for the first calibre, 200 for the second and so on.
    for (int grade = 1; grade <= kNoteCalibreCount; ++grade) {
        note.CalibreTotal[static_cast<std::size_t>(grade - 1)] = std::to_string(grade * 100);
    }
    note.BenchReject = "1.5";
    note.SelectionReject = "40";
    return note;
}

// An archive and a traceability folder side by side.
struct Folders {
    TempFolder Work;
    TempFolder Trace;

    // Writes the notes' records back to back as the whole archive file, replacing what was there;
    // an empty list leaves an empty file, which is not the same as no file.
    void Store(const std::vector<DeliveryNote>& notes, const char* name = "bolle.dat") const
    {
        std::string bytes;
        for (const DeliveryNote& note : notes) {
            bytes += NoteRecord(note);
        }
        ReplaceFileAtomically(Work / name, bytes);
    }
};

TEST(NoteExportTest, LineHoldsEveryFieldRawAndQuoted)
{
    const Folders folders;
    folders.Store({Note("15-03-20", "Rossi", "123")});
    DeliveryNote exported;
    const ExportResult result =
        ExportArchive(folders.Work.Path(), folders.Trace.Path(), "archivio.txt", exported);
    EXPECT_EQ(result.RecordCount, 1);

    // Program, code and name keep the record's padding, and each calibre and reject is
    // right-aligned in 8 characters. The bench reject "1.5" appears in thousandths, as 1500, and
    // the year 20 comes out as 04.
    const std::string expected =
        "\" 7\";\"P01 \";\"Rossi               \";\"15-03-04 14:30\";"
        "\"     100\";\"     200\";\"     300\";\"     400\";\"     500\";\"     600\";"
        "\"     700\";\"     800\";\"     900\";\"    1000\";\"    1100\";\"    1200\";"
        "\"    1500\";\"      40\";\"Mele Golden                   \"\r\n";
    EXPECT_EQ(expected.size(), kExportLineSize);
    EXPECT_EQ(folders.Trace.Read("archivio.txt"), std::string(kHeader) + expected);
    // The filled note is the record as read back, so the note number carries the blanks of its
    // 6-wide field.
    EXPECT_EQ(exported.NoteNumber, "123   ");
    EXPECT_EQ(exported.NoteDate, "15-03-20");  // repaired in the file only
}

TEST(NoteExportTest, DateRepairTouchesOnlyTheYear)
{
    struct Case {
        const char* Stored;
        const char* Exported;
    };
    // Only the year is rewritten: 20 becomes 04, while 24 and 99 pass and a month of 20 is not
    // touched. A seven-character date comes out shifted one place to the right.
    const Case cases[] = {
        {"15-03-20", "15-03-04"},
        {"20-03-24", "20-03-24"},
        {"15-20-99", "15-20-99"},
        {"15-03-2", " 15-03-2"},
    };
    for (const Case& test : cases) {
        // The date sits at characters 36 to 43 of the line, after the quoted program, code and
        // name and the opening quote.
        const std::string line = ExportLine(NoteFromRecord(NoteRecord(Note(test.Stored, "", ""))));
        EXPECT_EQ(line.substr(36, 8), test.Exported) << test.Stored;
    }
}

TEST(NoteExportTest, WholeArchiveInOrderAndLastNoteAlone)
{
    const Folders folders;
    folders.Store({Note("01-02-24", "Primo", "1"), Note("02-02-24", "Secondo", "2"),
                   Note("03-02-24", "Terzo", "3")});
    DeliveryNote exported;
    EXPECT_EQ(ExportArchive(folders.Work.Path(), folders.Trace.Path(), "archivio.txt", exported)
                  .RecordCount,
              3);
    const std::string all = folders.Trace.Read("archivio.txt");
    // The lines keep the record order, and the filled note is the third and last one.
    ASSERT_EQ(all.size(), kHeader.size() + 3 * kExportLineSize);
    EXPECT_NE(all.find("Primo"), std::string::npos);
    EXPECT_LT(all.find("Primo"), all.find("Secondo"));
    EXPECT_LT(all.find("Secondo"), all.find("Terzo"));
    EXPECT_EQ(exported.ProducerName, "Terzo               ");

    // Number 4 is past the end of a three-record archive, so the note is appended as record 4.
    NoteArchive(folders.Work.Path()).WriteNote(4, Note("04-02-24", "Appena chiusa", "4"));
    // ExportLastNote writes only the last record's line but still reports the number of records in
    // the archive, here 4.
    EXPECT_EQ(ExportLastNote(folders.Work.Path(), folders.Trace.Path(), "traccia.txt", exported)
                  .RecordCount,
              4);
    EXPECT_EQ(folders.Trace.Read("traccia.txt"),
              std::string(kHeader) +
                  ExportLine(NoteFromRecord(NoteRecord(Note("04-02-24", "Appena chiusa", "4")))));
    EXPECT_EQ(exported.NoteNumber, "4     ");
}

TEST(NoteExportTest, ArchiveNameInAnyCaseAndTrailingPartialRecordIgnored)
{
    const Folders folders;
    folders.Store({Note("01-02-24", "Primo", "1")}, "Bolle.dat");
    {
        // The 7 added bytes are fewer than a record, so the archive still counts one whole note
        // and the tail is not exported.
        std::string bytes = folders.Work.Read("Bolle.dat") + "partial";
        folders.Work.Write("Bolle.dat", bytes);
    }
    DeliveryNote exported;
    EXPECT_EQ(ExportLastNote(folders.Work.Path(), folders.Trace.Path(), "traccia.txt", exported)
                  .RecordCount,
              1);
    EXPECT_EQ(folders.Trace.Read("traccia.txt").size(), kHeader.size() + kExportLineSize);
    EXPECT_EQ(exported.ProducerName, "Primo               ");
}

TEST(NoteExportTest, EmptyOrMissingArchiveGivesTheHeaderOnly)
{
    EXPECT_EQ(kHeader.size(), 255u);
    for (const bool present : {true, false}) {
        const Folders folders;
        if (present) {
            folders.Store({});
        }
        // The old file is longer than the header, so this shows that an export truncates the
        // output instead of writing over its start.
        folders.Trace.Write("traccia.txt", "an earlier export, longer than the header...");
        DeliveryNote exported = Note("09-09-24", "Invariata", "9");
        // Both export functions share one signature, so each runs in turn against the same output
        // file.
        for (const auto export_ : {ExportArchive, ExportLastNote}) {
            EXPECT_EQ(export_(folders.Work.Path(), folders.Trace.Path(), "traccia.txt", exported)
                          .RecordCount,
                      0);
            EXPECT_EQ(folders.Trace.Read("traccia.txt"), kHeader);
        }
        // With no record read, the note passed in keeps its fields, and neither export creates a
        // missing archive.
        EXPECT_EQ(exported.ProducerName, "Invariata");
        EXPECT_EQ(folders.Work.Exists("bolle.dat"), present);
    }
}

TEST(NoteExportTest, MissingTraceFolderIsNamedAndNothingIsWritten)
{
    const Folders folders;
    folders.Store({Note("01-02-24", "Primo", "1")});
    const auto missing = folders.Trace / "traccia";
    DeliveryNote exported;
    try {
        ExportArchive(folders.Work.Path(), missing, "archivio.txt", exported);
        FAIL() << "no error";
    } catch (const FileError& error) {
        // The error message carries the missing folder's path and the phrase checked here.
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("non esiste"), std::string::npos);
    }
    // Neither the folder nor the file is made, and the note is left unfilled.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(exported.ProducerName.empty());
}

}  // namespace
}  // namespace ortavel
