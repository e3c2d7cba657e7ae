// How a connection's query is stopped from another thread, and how a lock another connection
// holds is told apart from a failure.
#include <gtest/gtest.h>

#include <thread>

#include "lotdb/lot_database.h"
#include "lotdb/sqlite_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

// Counts for minutes unless stopped.
constexpr std::string_view kEndlessCount =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000) "
    "SELECT count(*) FROM n";

// Whether the interruption comes before the worker's statement starts or while it runs, the
// statement ends with LotDatabaseInterrupted, and so does a long one after it; after Resume()
// the connection answers again.
TEST(SqliteInterruptTest, AnInterruptFromAnotherThreadStopsTheQueryWhenEverItComes)
{
    testing::TempFolder folder;
    SqliteDatabase db(folder / "lotti.db");
    bool interrupted = false;
    std::thread worker([&] {
        try {
            db.Prepare(kEndlessCount).Step();
        } catch (const LotDatabaseInterrupted&) {
            interrupted = true;
        }
    });
    db.Interrupt();
    worker.join();
    EXPECT_TRUE(interrupted);

    EXPECT_THROW(db.Execute(kEndlessCount), LotDatabaseInterrupted) << "until resumed";
    db.Resume();
    SqliteStatement one = db.Prepare("SELECT 1");
    ASSERT_TRUE(one.Step());
    EXPECT_EQ(one.Integer(0), 1);
}

TEST(SqliteInterruptTest, AWriteLockHeldLongerThanTheWaitIsBusyNotAFailure)
{
    testing::TempFolder folder;
    SqliteDatabase holder(folder / "lotti.db");
    holder.Execute("PRAGMA journal_mode=WAL; CREATE TABLE t(x)");
    SqliteDatabase window(folder / "lotti.db", kFrameBusyWait);
    holder.Execute("BEGIN IMMEDIATE");
    EXPECT_THROW(window.Execute("INSERT INTO t VALUES(1)"), LotDatabaseBusy);
    SqliteStatement read = window.Prepare("SELECT count(*) FROM t");
    EXPECT_TRUE(read.Step()) << "reading never waits for a writer";
    read.Reset();
    holder.Execute("COMMIT");
    window.Execute("INSERT INTO t VALUES(1)");
}

}  // namespace
}  // namespace ortavel
