/*
 * Checks EventJournal, which stamps each event with the clock it is given and holds it in memory
 * until a Flush writes it through LotRecorder's database. The clock reads the now_ field, so a
 * test moves time by setting that field. QuietReports and NoProgress only satisfy the recorder's
 * interfaces. The tests cover events waiting until the recorder starts, the cap on waiting events,
 * a batch the database refuses, and a write lock held by another connection.
 */
#include "lotdb/event_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "lotdb/lot_recorder.h"
#include "lotdb/sqlite_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using ::testing::ElementsAre;

class QuietReports final : public LotRecorderReports {
public:
    void LotDatabaseOpened(const std::filesystem::path&) override {}
    void LotDatabaseTrouble(const std::string&) override {}
    void LotDatabaseRecovered() override {}
    void OutboxFilled() override {}
};

class NoProgress final : public LevellingProgress {
public:
    void Progress(int, int) override {}
};

class EventJournalTest : public ::testing::Test {
protected:
    std::vector<StoredEvent> Stored() { return QueryEvents(recorder_.Database()->Sqlite(), {}); }

    testing::TempFolder folder_;
    QuietReports reports_;
    NoProgress progress_;
    // Members are built in declaration order, so the folder and reports exist before the recorder,
    // and the recorder exists before the journal.
    LotRecorder recorder_{folder_.Path(), reports_};
    LocalDateTime now_{2026, 3, 5, 7, 8, 9};
    // The lambda reads now_ at each call, so setting now_ between Record calls changes the stamp.
    EventJournal journal_{recorder_, [this] { return now_; }};
};

TEST_F(EventJournalTest, EventsWaitForTheDatabaseAndGoInStampedAndInUtf8)
{
    journal_.Record(EventKind::Program, EventSeverity::Info, "avvio");
    journal_.Flush();  // no database yet: it waits
    recorder_.Start(progress_);
    now_.second = 10;
    // \xE0 is a Latin-1 byte; the stored text must come back as UTF-8 "Velocità".
    journal_.Record(EventKind::Setting, EventSeverity::Warning, "Velocit\xE0 3 -> 4");
    EXPECT_TRUE(Stored().empty()) << "written before the flush";
    journal_.Flush();
    // Newest first: the event stamped 07:08:10 comes before the one recorded while there was no
    // database.
    EXPECT_THAT(Stored(), ElementsAre(StoredEvent{"2026-03-05 07:08:10", EventKind::Setting,
                                                  EventSeverity::Warning, "Velocità 3 -> 4"},
                                      StoredEvent{"2026-03-05 07:08:09", EventKind::Program,
                                                  EventSeverity::Info, "avvio"}));
    EXPECT_EQ(journal_.Waiting(), 0u);
}

TEST_F(EventJournalTest, WithoutADatabaseOnlyTheFirstEventsWait)
{
    // Five more events than the cap: the first kMaximumWaiting are kept and the last five dropped,
    // so the newest stored text is kMaximumWaiting - 1.
    for (std::size_t i = 0; i < EventJournal::kMaximumWaiting + 5; ++i) {
        journal_.Record(EventKind::Unit, EventSeverity::Info, std::to_string(i));
    }
    EXPECT_EQ(journal_.Waiting(), EventJournal::kMaximumWaiting);
    recorder_.Start(progress_);
    journal_.Flush();
    const std::vector<StoredEvent> stored = Stored();
    ASSERT_EQ(stored.size(), EventJournal::kMaximumWaiting);
    EXPECT_EQ(stored.front().Text, std::to_string(EventJournal::kMaximumWaiting - 1));
}

TEST_F(EventJournalTest, ADatabaseThatRefusesLosesTheBatchQuietly)
{
    recorder_.Start(progress_);
    // The trigger makes every insert into events fail.
    recorder_.Database()->Sqlite().Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'no'); END");
    journal_.Record(EventKind::Print, EventSeverity::Info, "persa");
    EXPECT_NO_THROW(journal_.Flush());
    // The refused event is dropped, not kept for the next flush.
    EXPECT_EQ(journal_.Waiting(), 0u);
    recorder_.Database()->Sqlite().Execute("DROP TRIGGER refuse");
    journal_.Record(EventKind::Print, EventSeverity::Info, "tenuta");
    journal_.Flush();
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored().front().Text, "tenuta");
}

// Another connection holding the write lock keeps the events waiting, not lost: the next flush
// after it writes them.
TEST_F(EventJournalTest, EventsWaitForAnotherConnectionsWrite)
{
    recorder_.Start(progress_);
    SqliteDatabase other(folder_ / "lotti.db");
    // BEGIN IMMEDIATE takes the write lock on the file and holds it until the COMMIT below.
    other.Execute("BEGIN IMMEDIATE");
    journal_.Record(EventKind::Lot, EventSeverity::Info, "partita chiusa");
    journal_.Flush();
    EXPECT_EQ(journal_.Waiting(), 1u);

    other.Execute("COMMIT");
    journal_.Flush();
    EXPECT_EQ(journal_.Waiting(), 0u);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Text, "partita chiusa");
}

}  // namespace
}  // namespace ortavel
