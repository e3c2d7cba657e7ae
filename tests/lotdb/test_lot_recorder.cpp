#include "lotdb/lot_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/note_archive.h"
#include "lotdb/sqlite_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempFolder;

class RecordingReports final : public LotRecorderReports {
public:
    void LotDatabaseOpened(const std::filesystem::path& file) override
    {
        Events.push_back("opened " + file.filename().string());
    }
    void LotDatabaseTrouble(const std::string& text) override
    {
        Events.push_back("trouble " + text);
    }
    void LotDatabaseRecovered() override { Events.emplace_back("recovered"); }
    void OutboxFilled() override { ++Filled; }

    std::vector<std::string> Events;
    int Filled = 0;
};

class NoProgress final : public LevellingProgress {
public:
    void Progress(int, int) override {}
};

DeliveryNote NoteOf(const std::string& producer)
{
    DeliveryNote note;
    note.ProgramNumber = "01";
    note.NoteDate = "14-12-26";
    note.NoteTime = "10:30";
    note.ProducerName = producer;
    return note;
}

ClosedLot LotOf(const std::string& producer, int record)
{
    ClosedLot lot;
    lot.ClosedAt = "2026-12-14 10:30:00";
    lot.ProducerName = producer;
    lot.NoteRecord = record;
    lot.TotalGrams = 1000;
    return lot;
}

std::vector<std::string> Column(LotDatabase& db, const std::string& sql)
{
    std::vector<std::string> values;
    SqliteStatement statement = db.Sqlite().Prepare(sql);
    while (statement.Step()) {
        values.push_back(statement.Text(0));
    }
    return values;
}

// The workstation's archive tells the recorder of every note it writes or removes, and the
// mirror follows with the records renumbered as the file is.
TEST(LotRecorderTest, TheMirrorFollowsTheArchiveAndTheLotsStay)
{
    TempFolder folder;
    RecordingReports reports;
    LotRecorder recorder(folder.Path(), reports);
    NoProgress progress;
    recorder.Start(progress);
    NoteArchive archive(folder.Path(), recorder);

    archive.WriteNote(1, NoteOf("PRIMO"));
    recorder.RecordClosedLot(LotOf("PRIMO", 1));
    archive.WriteNote(2, NoteOf("SECONDO"));
    archive.WriteNote(99, NoteOf("TERZO"));  // appended as record 3
    archive.RemoveNoteRecord(1);

    LotDatabase& db = *recorder.Database();
    EXPECT_THAT(Column(db, "SELECT producer_name FROM notes ORDER BY record"),
                ElementsAre("SECONDO", "TERZO"));
    EXPECT_THAT(Column(db, "SELECT record FROM notes ORDER BY record"), ElementsAre("1", "2"));
    EXPECT_THAT(Column(db, "SELECT producer_name FROM lots"), ElementsAre("PRIMO"))
        << "a lot stays whatever happens to its note";
    EXPECT_THAT(reports.Events, ElementsAre("opened lotti.db"));
    EXPECT_GE(reports.Filled, 4);
}

// A database that cannot be opened is said once; the lots closed meanwhile are kept and the
// notes written meanwhile levelled in when it can be written again.
TEST(LotRecorderTest, ADatabaseInTroubleIsSaidOnceAndCaughtUp)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "lotti.db");  // no file can be made there
    RecordingReports reports;
    LotRecorder recorder(folder.Path(), reports);
    NoProgress progress;
    recorder.Start(progress);
    NoteArchive archive(folder.Path(), recorder);

    archive.WriteNote(1, NoteOf("PRIMO"));
    recorder.RecordClosedLot(LotOf("PRIMO", 1));
    archive.WriteNote(2, NoteOf("SECONDO"));
    recorder.RecordClosedLot(LotOf("SECONDO", 2));
    recorder.CatchUp();  // still in trouble: not said again
    ASSERT_TRUE(recorder.InTrouble());
    EXPECT_EQ(recorder.KeptLots(), 2);
    ASSERT_EQ(reports.Events.size(), 1u);
    EXPECT_THAT(reports.Events[0], HasSubstr("trouble"));

    std::filesystem::remove(folder / "lotti.db");
    recorder.CatchUp();

    ASSERT_FALSE(recorder.InTrouble());
    EXPECT_EQ(recorder.KeptLots(), 0);
    LotDatabase& db = *recorder.Database();
    EXPECT_THAT(Column(db, "SELECT producer_name || ' ' || closing FROM lots ORDER BY id"),
                ElementsAre("PRIMO operatore", "SECONDO operatore"))
        << "the notes of the lots kept are not made into lots again";
    EXPECT_THAT(Column(db, "SELECT producer_name FROM notes ORDER BY record"),
                ElementsAre("PRIMO", "SECONDO"));
    EXPECT_EQ(reports.Events.back(), "recovered");
}

// Another connection holds the write lock (the sender deleting sent rows, a terminal adding a
// user): the window's thread does not wait for it. A lock of a moment is no trouble: the lot and
// the note written meanwhile are kept and go in once the lock is gone. A lock that lasts is
// said as any failure is.
class LockedDatabaseTest : public ::testing::Test {
protected:
    void StartAndLock(std::chrono::milliseconds lastingLock)
    {
        recorder = std::make_unique<LotRecorder>(folder.Path(), reports, lastingLock);
        recorder->Start(progress);
        archive = std::make_unique<NoteArchive>(folder.Path(), *recorder);
        archive->WriteNote(1, NoteOf("PRIMO"));
        other = std::make_unique<SqliteDatabase>(folder / "lotti.db");
        other->Execute("BEGIN IMMEDIATE");
        archive->WriteNote(2, NoteOf("SECONDO"));
        recorder->RecordClosedLot(LotOf("SECONDO", 2));
    }
    void VerifyWrittenOnceUnlocked()
    {
        other->Execute("COMMIT");
        recorder->CatchUp();
        EXPECT_FALSE(recorder->InTrouble());
        EXPECT_FALSE(recorder->WaitingForLock());
        EXPECT_EQ(recorder->KeptLots(), 0);
        LotDatabase& db = *recorder->Database();
        EXPECT_THAT(Column(db, "SELECT producer_name FROM lots"), ElementsAre("SECONDO"));
        EXPECT_THAT(Column(db, "SELECT producer_name FROM notes ORDER BY record"),
                    ElementsAre("PRIMO", "SECONDO"));
    }

    TempFolder folder;
    RecordingReports reports;
    NoProgress progress;
    std::unique_ptr<LotRecorder> recorder;
    std::unique_ptr<NoteArchive> archive;
    std::unique_ptr<SqliteDatabase> other;  // the other connection
};

TEST_F(LockedDatabaseTest, AMomentaryLockKeepsTheLotWithoutAWordAndWritesItAfter)
{
    StartAndLock(LotRecorder::kLastingLock);
    // The recorder returned with the lock still held: it did not wait for it.
    EXPECT_EQ(recorder->KeptLots(), 1);
    EXPECT_TRUE(recorder->WaitingForLock());
    recorder->CatchUp();  // still locked: kept again, still no trouble
    EXPECT_EQ(recorder->KeptLots(), 1);
    EXPECT_FALSE(recorder->InTrouble());

    VerifyWrittenOnceUnlocked();
    EXPECT_THAT(reports.Events, ElementsAre("opened lotti.db")) << "nothing said to the operator";
}

TEST_F(LockedDatabaseTest, ALockThatLastsIsSaidAsTroubleAndRecovered)
{
    StartAndLock(std::chrono::milliseconds(0));
    EXPECT_EQ(recorder->KeptLots(), 1);
    EXPECT_TRUE(recorder->InTrouble());
    ASSERT_EQ(reports.Events.size(), 2u);
    EXPECT_THAT(reports.Events[1], HasSubstr("locked"));

    VerifyWrittenOnceUnlocked();
    EXPECT_EQ(reports.Events.back(), "recovered");
}

// While a lot closes, the note it archives waits for the lot, and both are queued once; a note
// no lot takes (the end of a lot stopped halfway) is mirrored when the closing is over.
TEST(LotRecorderTest, AClosingLotTakesItsNoteAndLeavesNoOtherBehind)
{
    TempFolder folder;
    RecordingReports reports;
    LotRecorder recorder(folder.Path(), reports);
    NoProgress progress;
    recorder.Start(progress);
    NoteArchive archive(folder.Path(), recorder);

    {
        const LotRecorder::ClosingLot closing(recorder);
        archive.WriteNote(1, NoteOf("PRIMO"));
        recorder.RecordClosedLot(LotOf("PRIMO", 1));
        archive.WriteNote(1, NoteOf("PRIMO RIVISTO"));  // after the lot: followed at once
    }
    {
        const LotRecorder::ClosingLot closing(recorder);
        archive.WriteNote(2, NoteOf("SECONDO"));
    }

    LotDatabase& db = *recorder.Database();
    EXPECT_THAT(Column(db, "SELECT kind FROM outbox ORDER BY seq"),
                ElementsAre("lot", "note", "note", "note"));
    EXPECT_THAT(Column(db, "SELECT producer_name FROM notes ORDER BY record"),
                ElementsAre("PRIMO RIVISTO", "SECONDO"));
    EXPECT_THAT(Column(db, "SELECT note_record FROM lots"), ElementsAre("1"));
}

}  // namespace
}  // namespace ortavel
