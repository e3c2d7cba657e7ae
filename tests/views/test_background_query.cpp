// The lot database views' worker: one query at a time, the latest request replacing one not yet
// started, an interrupted query answering nothing, and its destruction never waiting.
#include "lotdb/ui/background_query.h"

#include <gtest/gtest.h>

#include <QTest>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "lotdb/sqlite_database.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

constexpr std::string_view kEndlessCount =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000) "
    "SELECT count(*) FROM n";

class BackgroundQueryTest : public ::testing::Test {
protected:
    // A query that answers its name once `release` is set.
    BackgroundQuery::Query Named(std::string name, std::shared_future<void> release = Released())
    {
        return [this, name, release](SqliteDatabase&) -> BackgroundQuery::Answer {
            release.wait();
            return [this, name] { answers.push_back(name); };
        };
    }
    static std::shared_future<void> Released()
    {
        std::promise<void> released;
        released.set_value();
        return released.get_future().share();
    }
    void WaitUntilIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !query->Busy(); }));
    }

    // The failures, as the asking view would show them.
    class RecordedFailures : public QueryFailures {
    public:
        void QueryFailed(const std::string& error) override { Lines.push_back(error); }
        std::vector<std::string> Lines;
    };

    testing::TempFolder folder;
    std::vector<std::string> answers;
    RecordedFailures recorded;
    std::vector<std::string>& failures = recorded.Lines;
    std::unique_ptr<BackgroundQuery> query =
        std::make_unique<BackgroundQuery>(folder / "lotti.db", recorded, nullptr);
};

TEST_F(BackgroundQueryTest, TheLatestRequestReplacesOneNotYetStarted)
{
    std::promise<void> release;
    std::promise<void> started;
    query->Ask(
        [&started, first = Named("primo", release.get_future().share())](SqliteDatabase& db) {
            started.set_value();
            return first(db);
        });
    started.get_future().wait();
    query->Ask(Named("secondo"));
    query->Ask(Named("terzo"));
    release.set_value();
    WaitUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"primo", "terzo"}));

    query->Ask([](SqliteDatabase& db) -> BackgroundQuery::Answer {
        db.Execute("SELECT * FROM missing");
        return {};
    });
    WaitUntilIdle();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no such table"), std::string::npos) << failures[0];
}

// Cancelled while it runs, a query neither answers nor fails; the next one runs as usual.
TEST_F(BackgroundQueryTest, AnInterruptedQueryIsNoError)
{
    std::promise<void> started;
    query->Ask([&started](SqliteDatabase& db) -> BackgroundQuery::Answer {
        started.set_value();
        db.Prepare(kEndlessCount).Step();
        return [] { FAIL() << "the endless count answered"; };
    });
    started.get_future().wait();
    query->Cancel();
    WaitUntilIdle();
    EXPECT_TRUE(failures.empty()) << failures.front();

    query->Ask(Named("dopo"));
    WaitUntilIdle();
    EXPECT_EQ(answers, std::vector<std::string>{"dopo"});
}

// The helper goes while its query is held up: its destructor returns, the query goes on to its
// end on the worker, and its answer is never handed to anybody.
TEST_F(BackgroundQueryTest, DestroyingItNeverWaitsForTheQuery)
{
    auto started = std::make_shared<std::promise<void>>();
    auto ended = std::make_shared<std::promise<void>>();
    std::promise<void> release;
    auto startedSeen = started->get_future();
    auto endedSeen = ended->get_future();
    query->Ask([held = release.get_future().share(), started,
                ended](SqliteDatabase&) -> BackgroundQuery::Answer {
        started->set_value();
        held.wait();
        ended->set_value();
        return [] { FAIL() << "answered after its helper went"; };
    });
    startedSeen.wait();
    query.reset();
    // The query cannot have ended yet: it waits for this.
    release.set_value();
    ASSERT_EQ(endedSeen.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace ortavel
