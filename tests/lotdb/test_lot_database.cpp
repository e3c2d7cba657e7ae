/*
 * Tests LotDatabase, the SQLite store of closed lots kept in lotti.db beside the note archive,
 * together with the helpers that build its JSON outbox payloads and read archive records. Each
 * change made through LotDatabase writes the lots and notes tables and queues (kind, payload)
 * outbox rows; the tests check these directly through Sqlite(). LevelWithArchive brings the notes
 * mirror in line with the records of the archive file and makes archive lots for notes that no lot
 * names yet. Opening is tested on new, reopened, deleted, empty, damaged and newer-version files,
 * and a failure partway through a call must leave none of its rows.
 */
#include "lotdb/lot_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/note_archive.h"
#include "base/text.h"
#include "lotdb/archive_records.h"
#include "lotdb/lot_schema.h"
#include "lotdb/outbox_payload.h"
#include "lotdb/sqlite_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Pair;

// Keeps every (done, total) pair LevelWithArchive reports, in order, so a test can check how often
// progress is told.
class CountingProgress : public LevellingProgress {
public:
    void Progress(int done, int total) override { Calls.emplace_back(done, total); }
    std::vector<std::pair<int, int>> Calls;
};

// A note whose fields read back in known ways: the remark is padded with spaces, and the producer
// name goes through the _cp literal and comes back in UTF-8. The calibre texts "1000", "2.5" and
// "3" read as 1000, 2500 and 3 grams, 3503 in all, and empty texts count as zero.
DeliveryNote Note(int number, std::string date = "05-03-24")
{
    DeliveryNote note;
    note.ProgramNumber = "7";
    note.NoteDate = std::move(date);
    note.NoteTime = "14:30";
    note.NoteNumber = "N" + std::to_string(number);
    note.ProducerCode = "P01";
    note.ProducerName = "Società Rossi"_cp;
    note.Remark = "  Golden  ";
    note.CalibreTotal = {"1000", "2.5", "", "", "", "", "", "", "", "", "", "3"};
    note.BenchReject = "40";
    note.SelectionReject = "0.125";
    return note;
}

// The bytes NoteRecord makes of that note, used both to fill the archive file and as the record
// handed to the database.
std::string Record(int number, std::string date = "05-03-24")
{
    return NoteRecord(Note(number, std::move(date)));
}

// The quote in the producer name and the backslash in the bin code must be escaped in JSON.
// Calibre [3][11] is negative, and exit [1][29] is where the payload test expects the last exit of
// class 1.
ClosedLot SmallLot()
{
    ClosedLot lot;
    lot.LotUid = "u1";
    lot.ClosedAt = "2024-03-05 14:30:12";
    lot.Closing = LotClosingKind::ByCountdown;
    lot.NoteRecord = 1;
    lot.NoteNumber = "N1";
    lot.ProducerName = "Società \"Rossi\"";
    lot.BinCode = "B\\7";
    lot.WorkProgram = 3;
    lot.AccountingProgram = 4;
    lot.CalibreGrams[0][0] = 1500;
    lot.CalibreGrams[3][11] = -2;
    lot.ExitPieces[1][29] = 9;
    lot.TotalGrams = 1498;
    lot.HourlyQuintals = 12.5;
    return lot;
}

using OutboxRow = std::pair<std::string, std::string>;  // kind, payload

// Every outbox row, in the order seq gives them.
std::vector<OutboxRow> Outbox(LotDatabase& db)
{
    std::vector<OutboxRow> rows;
    auto read = db.Sqlite().Prepare("SELECT kind, payload FROM outbox ORDER BY seq");
    while (read.Step()) {
        rows.emplace_back(read.Text(0), read.Text(1));
    }
    return rows;
}

// The mirror as (record, note number).
std::vector<std::pair<int, std::string>> Mirror(LotDatabase& db)
{
    std::vector<std::pair<int, std::string>> rows;
    // Ordered by record, so the renumbering after a removal shows as shifted pairs.
    auto read = db.Sqlite().Prepare("SELECT record, note_number FROM notes ORDER BY record");
    while (read.Step()) {
        rows.emplace_back(static_cast<int>(read.Integer(0)), read.Text(1));
    }
    return rows;
}

// Lot uids in the order their rows were inserted.
std::vector<std::string> LotUids(LotDatabase& db)
{
    std::vector<std::string> uids;
    auto read = db.Sqlite().Prepare("SELECT lot_uid FROM lots ORDER BY id");
    while (read.Step()) {
        uids.push_back(read.Text(0));
    }
    return uids;
}

std::string Pragma(LotDatabase& db, const std::string& name)
{
    auto read = db.Sqlite().Prepare("PRAGMA " + name);
    read.Step();
    return read.Text(0);
}

TEST(OutboxPayload, WritesTheLotWithEveryColumnAndEscapedTexts)
{
    // Grids are written as arrays of classes, each an array of values: here 4 classes of 12
    // calibres, with 1500 first and -2 last.
    std::string calibres =
        "[[1500,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0],"
        "[0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,-2]]";
    std::string zeros = "0";
    // Builds one class row of kLotExits zeros; turning its last character into 9 gives the row of
    // class 1, whose last exit holds 9 pieces.
    for (int exit = 1; exit < kLotExits; ++exit) {
        zeros += ",0";
    }
    std::string nine = zeros;
    nine.back() = '9';
    const std::string exits = "[[" + zeros + "],[" + nine + "],[" + zeros + "],[" + zeros + "]]";
    // An empty start time is written as null, every other text as a string, with the keys in this
    // fixed order.
    EXPECT_EQ(LotPayload(SmallLot()),
              "{\"lot_uid\":\"u1\",\"started_at\":null,\"closed_at\":\"2024-03-05 14:30:12\","
              "\"closing\":\"cassone\",\"note_record\":1,\"note_number\":\"N1\","
              "\"producer_code\":\"\",\"producer_name\":\"Società \\\"Rossi\\\"\","
              "\"remark\":\"\",\"bin_code\":\"B\\\\7\",\"work_program\":3,"
              "\"work_program_name\":\"\",\"accounting_program\":4,"
              "\"accounting_program_name\":\"\",\"calibre_grams\":" +
                  calibres + ",\"exit_pieces\":" + exits +
                  ",\"total_grams\":1498,\"total_pieces\":0,\"bench_waste_grams\":0,"
                  "\"selection_waste_grams\":0,\"hourly_quintals\":12.5,"
                  "\"cost_per_kg_lire\":0}");
}

TEST(OutboxPayload, EscapesControlCharactersAndKeepsUtf8)
{
    EXPECT_EQ(JsonString("a\"b\\c\n\r\t\x01\x1f é"), "\"a\\\"b\\\\c\\n\\r\\t\\u0001\\u001f é\"");
    ClosedLot lot = SmallLot();
    lot.StartedAt = "2024-03-05 12:00:00";
    // A NaN hourly rate is written as 0, since JSON has no NaN, and a start time that is set is
    // written as a string.
    lot.HourlyQuintals = std::numeric_limits<double>::quiet_NaN();
    const std::string payload = LotPayload(lot);
    EXPECT_THAT(payload, HasSubstr("\"started_at\":\"2024-03-05 12:00:00\""));
    EXPECT_THAT(payload, HasSubstr("\"hourly_quintals\":0,"));
}

TEST(ArchiveRecords, WholeRecordsInOrderWithoutTheTornEnd)
{
    testing::TempFolder folder;
    // No archive file gives no records; a tail shorter than a whole record, like "partial", is
    // dropped.
    EXPECT_TRUE(ReadArchiveRecords(folder.Path()).empty());
    folder.Write("Bolle.dat", Record(1) + Record(2) + "partial");
    EXPECT_THAT(ReadArchiveRecords(folder.Path()), ElementsAre(Record(1), Record(2)));
}

TEST(ArchiveRecords, MirrorsTheNoteTrimmedInUtf8WithGrams)
{
    // The record number comes from the first argument, not from the note; the program text "7"
    // becomes 7 and the remark loses its spaces.
    const MirroredNote note = MirroredNoteOf(4, Record(3));
    EXPECT_EQ(note.Record, 4);
    EXPECT_EQ(note.Program, 7);
    EXPECT_EQ(note.NoteDate, "05-03-24");
    EXPECT_EQ(note.NoteTime, "14:30");
    EXPECT_EQ(note.NoteNumber, "N3");
    EXPECT_EQ(note.ProducerName, "Società Rossi");
    EXPECT_EQ(note.Remark, "Golden");
    EXPECT_EQ(note.TotalGrams, 1000 + 2500 + 3);
}

TEST(ArchiveRecords, TheLotANoteTells)
{
    // The uid joins "archivio", the id passed in and the record number. The closing time comes
    // from the note's day-month-year date and its time, with seconds at 00, and both programs take
    // the note's program.
    const auto lot = ArchivedLot("abc", 5, Record(3));
    ASSERT_TRUE(lot);
    EXPECT_EQ(lot->LotUid, "archivio-abc-5");
    EXPECT_EQ(lot->ClosedAt, "2024-03-05 14:30:00");
    EXPECT_EQ(lot->StartedAt, "");
    EXPECT_EQ(lot->Closing, LotClosingKind::FromArchive);
    EXPECT_EQ(lot->NoteRecord, 5);
    EXPECT_EQ(lot->WorkProgram, 7);
    EXPECT_EQ(lot->AccountingProgram, 7);
    EXPECT_EQ(lot->ProducerName, "Società Rossi");
    EXPECT_EQ(lot->CalibreGrams[0][0], 1000);
    EXPECT_EQ(lot->CalibreGrams[0][1], 2500);
    EXPECT_EQ(lot->CalibreGrams[0][11], 3);
    EXPECT_EQ(lot->CalibreGrams[1][0], 0);
    EXPECT_EQ(lot->TotalGrams, 3503);
    EXPECT_EQ(lot->BenchWasteGrams, 40);
    EXPECT_EQ(lot->SelectionWasteGrams, 125);
    // Each date that is not a two-digit day, month and year joined by dashes, or that names day 32
    // or month 13, gives no lot.
    for (const std::string date : {"", "5-3-24", "32-03-24", "05-13-24", "05/03/24", "ab-cd-ef"}) {
        EXPECT_FALSE(ArchivedLot("abc", 5, Record(3, date))) << date;
    }
}

TEST(LotDatabase, RecordsTheLotItsNoteAndTheirOutboxRows)
{
    testing::TempFolder folder;
    LotDatabase db(folder.Path());
    // A new folder gives a new file, no problem text and a 32-hex-digit id; with nothing queued,
    // the oldest outbox time is empty.
    EXPECT_TRUE(db.Created());
    EXPECT_EQ(db.Problem(), "");
    EXPECT_THAT(db.DatabaseId(), MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(db.OldestOutboxTime(), "");

    ClosedLot lot = SmallLot();
    // With no uid given, RecordClosedLot makes a 32-hex-digit one and returns it.
    lot.LotUid.clear();
    const std::string uid = db.RecordClosedLot(lot, Record(1));
    EXPECT_THAT(uid, MatchesRegex("[0-9a-f]{32}"));
    lot.LotUid = uid;

    auto row = db.Sqlite().Prepare(
        "SELECT closing, producer_name, bin_code, calibre_grams, hourly_quintals, started_at "
        "FROM lots");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Text(0), "cassone");
    EXPECT_EQ(row.Text(1), "Società \"Rossi\"");
    EXPECT_EQ(row.Text(2), "B\\7");
    EXPECT_EQ(row.Text(3), CalibreGramsJson(lot));
    EXPECT_EQ(row.Real(4), 12.5);
    // In the table an unknown start is stored as empty text, while the payload writes it as null.
    EXPECT_EQ(row.Text(5), "");
    EXPECT_THAT(Mirror(db), ElementsAre(Pair(1, "N1")));
    // One call queues the lot first and then its note.
    EXPECT_THAT(Outbox(db), ElementsAre(Pair("lot", LotPayload(lot)),
                                        Pair("note", NotePayload(MirroredNoteOf(1, Record(1))))));
    EXPECT_EQ(db.OutboxCount(), 2);
    EXPECT_THAT(db.OldestOutboxTime(), MatchesRegex("20[0-9]{2}-[01][0-9]-[0-3][0-9] "
                                                    "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"));
}

TEST(LotDatabase, ReopensItsFileAsItLeftIt)
{
    testing::TempFolder folder;
    std::string id;
    {
        LotDatabase db(folder.Path());
        id = db.DatabaseId();
        // Only the lot is recorded here; no note record is passed.
        db.RecordClosedLot(SmallLot());
    }
    LotDatabase db(folder.Path());
    EXPECT_FALSE(db.Created());
    EXPECT_EQ(db.DatabaseId(), id);
    EXPECT_THAT(LotUids(db), ElementsAre("u1"));
    // The reopened file keeps write-ahead logging, a schema version equal to the number of schema
    // steps, the fixed application_id, and synchronous 2, which SQLite calls FULL.
    EXPECT_EQ(Pragma(db, "journal_mode"), "wal");
    EXPECT_EQ(Pragma(db, "user_version"), std::to_string(LotSchemaSteps().size()));
    EXPECT_EQ(Pragma(db, "application_id"), "1332900940");
    EXPECT_EQ(Pragma(db, "synchronous"), "2");
}

TEST(LotDatabase, ANoteRemovedKeepsItsLotAndMovesTheLaterNotesUp)
{
    testing::TempFolder folder;
    LotDatabase db(folder.Path());
    db.RecordClosedLot(SmallLot(), Record(1));
    for (int record = 2; record <= 4; ++record) {
        db.NoteWritten(record, Record(record));
    }
    db.NoteWritten(3, Record(3));  // written again as it was: nothing to send
    const int queued = db.OutboxCount();

    // Removing record 2 keeps lot u1, moves notes 3 and 4 down to records 2 and 3, and queues one
    // note_removed row naming record 2.
    db.NoteRemoved(2);
    EXPECT_THAT(LotUids(db), ElementsAre("u1"));
    EXPECT_THAT(Mirror(db), ElementsAre(Pair(1, "N1"), Pair(2, "N3"), Pair(3, "N4")));
    EXPECT_EQ(db.OutboxCount(), queued + 1);
    EXPECT_EQ(Outbox(db).back(), OutboxRow("note_removed", "{\"record\":2}"));

    db.NoteRemoved(1);
    EXPECT_THAT(Mirror(db), ElementsAre(Pair(1, "N3"), Pair(2, "N4")));
    db.NoteRemoved(9);  // no such record: nothing to tell the server
    // queued + 2 counts only the removals of records 2 and 1.
    EXPECT_EQ(db.OutboxCount(), queued + 2);
}

TEST(LotDatabase, LevellingFollowsAnOutsideChangeOfTheArchive)
{
    testing::TempFolder folder;
    NoteArchive archive(folder.Path());
    for (int record = 1; record <= 3; ++record) {
        archive.WriteNote(record, Note(record));
    }
    std::string id;
    {
        LotDatabase db(folder.Path());
        CountingProgress progress;
        // Three notes new to the database give 3.
        EXPECT_EQ(db.LevelWithArchive(ReadArchiveRecords(folder.Path()), progress), 3);
        id = db.DatabaseId();
    }
    archive.WriteNote(2, Note(22));
    archive.RemoveNoteRecord(3);

    LotDatabase db(folder.Path());
    const int queued = db.OutboxCount();
    CountingProgress progress;
    // Record 2 rewritten and record 3 gone give 2. Record 2 is queued as a note, and the shorter
    // archive is told as one notes_count row with the new count, not as note_removed.
    EXPECT_EQ(db.LevelWithArchive(ReadArchiveRecords(folder.Path()), progress), 2);
    EXPECT_THAT(Mirror(db), ElementsAre(Pair(1, "N1"), Pair(2, "N22")));
    const auto outbox = Outbox(db);
    ASSERT_EQ(outbox.size(), static_cast<std::size_t>(queued + 2));
    EXPECT_EQ(outbox[outbox.size() - 2],
              OutboxRow("note", NotePayload(MirroredNoteOf(2, Record(22)))));
    EXPECT_EQ(outbox.back(), OutboxRow("notes_count", "{\"count\":2}"));
    // The lots stay as the first levelling made them.
    EXPECT_THAT(LotUids(db), ElementsAre("archivio-" + id + "-1", "archivio-" + id + "-2",
                                         "archivio-" + id + "-3"));
    // Levelling again with the same records finds nothing to change.
    EXPECT_EQ(db.LevelWithArchive(ReadArchiveRecords(folder.Path()), progress), 0);
}

// Deleting lotti.db is not treated as damage: the next open makes a new file with a new id and no
// problem text, the lot recorded before is gone, and levelling refills the file from the 2500
// archive records.
TEST(LotDatabase, ADeletedFileIsRebuiltFromTheArchive)
{
    testing::TempFolder folder;
    std::string records;
    for (int record = 1; record <= 2500; ++record) {
        // Record 2 gets a date that does not read, so it is mirrored but makes no lot.
        records += Record(record, record == 2 ? "??" : "05-03-24");
    }
    folder.Write("bolle.dat", records);
    std::string oldId;
    {
        LotDatabase db(folder.Path());
        oldId = db.DatabaseId();
        db.RecordClosedLot(SmallLot());
    }
    std::filesystem::remove(folder / "lotti.db");

    LotDatabase db(folder.Path());
    EXPECT_TRUE(db.Created());
    EXPECT_EQ(db.Problem(), "");
    EXPECT_NE(db.DatabaseId(), oldId);
    CountingProgress progress;
    EXPECT_EQ(db.LevelWithArchive(ReadArchiveRecords(folder.Path()), progress), 2500);
    // Progress is told every 1000 records and once more at the end.
    EXPECT_THAT(progress.Calls, ElementsAre(Pair(1000, 2500), Pair(2000, 2500), Pair(2500, 2500)));
    EXPECT_EQ(Mirror(db).size(), 2500U);
    // Every note but the one whose date does not read.
    const auto uids = LotUids(db);
    ASSERT_EQ(uids.size(), 2499U);
    // Archive lot uids use the new database's id, and record 2 has no lot between records 1 and 3.
    EXPECT_EQ(uids[0], "archivio-" + db.DatabaseId() + "-1");
    EXPECT_EQ(uids[1], "archivio-" + db.DatabaseId() + "-3");
    auto lot = db.Sqlite().Prepare(
        "SELECT closed_at, closing, note_record, calibre_grams, total_grams FROM lots WHERE "
        "note_record = 3");
    ASSERT_TRUE(lot.Step());
    EXPECT_EQ(lot.Text(0), "2024-03-05 14:30:00");
    EXPECT_EQ(lot.Text(1), "archivio");
    EXPECT_EQ(lot.Text(3), CalibreGramsJson(*ArchivedLot("", 3, Record(3))));
    EXPECT_EQ(lot.Integer(4), 3503);
    // One note row for each of the 2500 records and one lot row for each of the 2499 lots.
    EXPECT_EQ(db.OutboxCount(), 2500 + 2499);
}

// A real database of ours cut short, as a failing disk or a copy broken off leaves it.
std::string TruncatedDatabase()
{
    // Writes 200 lots and keeps half the bytes; the damage test expects this half to fail the
    // integrity check.
    testing::TempFolder folder;
    {
        LotDatabase db(folder.Path());
        for (int lot = 0; lot < 200; ++lot) {
            ClosedLot closed = SmallLot();
            closed.LotUid = std::to_string(lot);
            db.RecordClosedLot(closed);
        }
    }
    // Read only after the block above has closed the database.
    const std::string bytes = folder.Read("lotti.db");
    return bytes.substr(0, bytes.size() / 2);
}

// A sound SQLite file holding a table of its own, which the lot database must not take for one of
// its own.
std::string OtherApplicationsDatabase()
{
    testing::TempFolder folder;
    {
        SqliteDatabase db(folder / "other.db");
        db.Execute("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    }
    return folder.Read("other.db");
}

// Each case also leaves a stale -shm file and an earlier lotti.db.danneggiato. Opening moves the
// damaged bytes aside over that earlier copy. Problem names the file, the cause, where the bytes
// went and bolle.dat, and a working new file is made.
TEST(LotDatabase, ADamagedFileIsMovedAsideAndANewOneMade)
{
    const struct {
        std::string Name;
        std::string Bytes;
        std::string Cause;
    } cases[] = {
        {"garbage", std::string(8192, '\x5A'), "non è un database SQLite"},
        {"truncated", TruncatedDatabase(), "controllo di integrità fallito"},
        {"someone else's", OtherApplicationsDatabase(),
         "non è un archivio dei lotti di questo programma"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        testing::TempFolder folder;
        folder.Write("lotti.db", each.Bytes);
        folder.Write("lotti.db-shm", "stale");
        folder.Write("lotti.db.danneggiato", "an earlier one");
        LotDatabase db(folder.Path());
        EXPECT_TRUE(db.Created());
        EXPECT_THAT(db.Problem(), HasSubstr("\"lotti.db\""));
        EXPECT_THAT(db.Problem(), HasSubstr(each.Cause));
        EXPECT_THAT(db.Problem(), HasSubstr("\"lotti.db.danneggiato\""));
        EXPECT_THAT(db.Problem(), HasSubstr("\"bolle.dat\""));
        EXPECT_EQ(folder.Read("lotti.db.danneggiato"), each.Bytes);
        // The new file works at once: the given uid comes back, and the lot and its note are
        // queued.
        EXPECT_EQ(db.RecordClosedLot(SmallLot(), Record(1)), "u1");
        EXPECT_EQ(db.OutboxCount(), 2);
    }
}

// A zero-byte file counts as new rather than damaged, so there is no problem text and nothing is
// moved aside.
TEST(LotDatabase, AnEmptyFileIsMadeIntoADatabase)
{
    testing::TempFolder folder;
    folder.Write("lotti.db", "");
    LotDatabase db(folder.Path());
    EXPECT_TRUE(db.Created());
    EXPECT_EQ(db.Problem(), "");
    EXPECT_FALSE(folder.Exists("lotti.db.danneggiato"));
    EXPECT_THAT(db.DatabaseId(), MatchesRegex("[0-9a-f]{32}"));
}

TEST(LotDatabase, AFileOfANewerProgramIsRefusedAndLeftAsItIs)
{
    testing::TempFolder folder;
    {
        LotDatabase db(folder.Path());
        // A user_version one past the known schema steps marks the file as written by a newer
        // program.
        db.Sqlite().Execute("PRAGMA user_version=" + std::to_string(LotSchemaSteps().size() + 1));
    }
    const std::string bytes = folder.Read("lotti.db");
    try {
        LotDatabase db(folder.Path());
        FAIL() << "opened";
    } catch (const LotDatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"lotti.db\""));
        EXPECT_THAT(error.what(), HasSubstr("versione più recente del programma"));
    }
    // The refusal leaves the file's bytes as they were and moves nothing aside.
    EXPECT_EQ(folder.Read("lotti.db"), bytes);
    EXPECT_FALSE(folder.Exists("lotti.db.danneggiato"));
}

// A write refused half-way, as a full disk refuses it: a trigger of the test's own fails the
// last rows each call writes.
TEST(LotDatabase, ACallThatFailsHalfWayLeavesNothing)
{
    testing::TempFolder folder;
    folder.Write("bolle.dat", Record(1) + Record(2));
    LotDatabase db(folder.Path());
    db.RecordClosedLot(SmallLot(), Record(1));
    // Replaces the single temp trigger, which lives only on this connection, so each refusal fires
    // only for the rows its WHEN condition picks.
    const auto refuse = [&db](const std::string& table, const std::string& when) {
        db.Sqlite().Execute("DROP TRIGGER IF EXISTS refuse; CREATE TEMP TRIGGER refuse BEFORE " +
                            table + " WHEN " + when +
                            " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END;");
    };
    ClosedLot second = SmallLot();
    second.LotUid = "u2";
    second.NoteRecord = 2;
    CountingProgress progress;
    // In these records, record 1 holds note N11 and record 2 holds N2, while the mirror has only
    // N1.
    const std::vector<std::string> records = {Record(11), Record(2)};

    // Refusing note record 2 fails RecordClosedLot, whose lot u2 must go too, and NoteWritten for
    // that same record.
    refuse("INSERT ON notes", "NEW.record = 2");
    EXPECT_THROW(db.RecordClosedLot(second, Record(2)), LotDatabaseError);
    EXPECT_THROW(db.NoteWritten(2, Record(2)), LotDatabaseError);
    refuse("INSERT ON outbox", "NEW.kind = 'note_removed'");
    // The note_removed row is refused, so the removal and renumbering of the mirror must be undone
    // as well.
    EXPECT_THROW(db.NoteRemoved(1), LotDatabaseError);
    // The LIKE picks the payload of the archive lot for record 2, whose uid ends in -2. Levelling
    // fails there and must also undo its change to record 1 and the new record 2.
    refuse("INSERT ON outbox", "NEW.kind = 'lot' AND NEW.payload LIKE '%archivio%-2\"%'");
    EXPECT_THROW(db.LevelWithArchive(records, progress), LotDatabaseError);
    // The lot already there clashes on its uid.
    db.Sqlite().Execute("DROP TRIGGER refuse");
    EXPECT_THROW(db.RecordClosedLot(SmallLot(), Record(1)), LotDatabaseError);

    EXPECT_THAT(LotUids(db), ElementsAre("u1"));
    EXPECT_THAT(Mirror(db), ElementsAre(Pair(1, "N1")));
    EXPECT_EQ(db.OutboxCount(), 2);
    // And the database goes on, the lots of the archive still owed to the next levelling; a
    // note that a lot already names is not made into a second one.
    EXPECT_EQ(db.LevelWithArchive(records, progress), 2);
    EXPECT_THAT(LotUids(db),
                ::testing::UnorderedElementsAre("u1", "archivio-" + db.DatabaseId() + "-2"));
}

}  // namespace
}  // namespace ortavel
