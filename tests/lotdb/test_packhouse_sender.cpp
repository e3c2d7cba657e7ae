// The packhouse sender against a real PostgreSQL server started by the test: lots and note
// changes arrive once, in order, through a server stopped, killed mid-drain or shared by lines.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "lotdb/open_handles.h"
#include "lotdb/packhouse_schema.h"
#include "lotdb/packhouse_sender.h"
#include "lotdb/packhouse_test_line.h"
#include "lotdb/pg_connection.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using ::testing::HasSubstr;
using testing::LocalLine;
using testing::PgCluster;
using testing::TempFolder;
using testing::WaitUntil;

// Short intervals, so the sender looks and retries many times within one WaitUntil; Sender()
// passes this pace unless a test gives its own.
constexpr SenderPace kQuick{.Look = std::chrono::milliseconds(50),
                            .FirstRetry = std::chrono::milliseconds(100),
                            .LongestRetry = std::chrono::milliseconds(400)};

// Each test gets a fresh temporary folder, a PostgreSQL cluster of its own and a local line
// database "lotti.db" with a fixed 32-character identity, which the server later shows as
// database_id.
class PackhouseSenderTest : public ::testing::Test {
protected:
    // Builds a sender for a file in the temporary folder and a line name; the tests expect it to
    // start draining with no further call. The three-minute default keeps Unreachable false in
    // every test but the one that passes a second.
    std::unique_ptr<PackhouseSender> Sender(
        const std::string& file = "lotti.db", const std::string& line = "linea1",
        SenderPace pace = kQuick, std::chrono::seconds unreachableAfter = std::chrono::minutes(3))
    {
        return std::make_unique<PackhouseSender>(folder / file,
                                                 PackhouseServer{server.ConnectionString(), line},
                                                 unreachableAfter, pace);
    }
    // Results come back as text, so the checks compare strings such as "2" or "t".
    std::string Value(const std::string& sql)
    {
        return testing::ServerValue(server.ConnectionString(), sql);
    }
    // The server's notes of a line, record by record, as "record:producer".
    std::vector<std::string> ServerNotes(const std::string& line = "linea1")
    {
        PgConnection connection(server.ConnectionString());
        // The line is bound as $1, so each line's notes are read apart from those of any other
        // line sharing the server.
        const PgResult rows = connection.Execute(
            "SELECT record, producer_name FROM ortavel.notes WHERE line = $1 ORDER BY record",
            {line});
        std::vector<std::string> notes;
        for (int row = 0; row < rows.Rows(); ++row) {
            notes.push_back(rows.Text(row, 0) + ":" + rows.Text(row, 1));
        }
        return notes;
    }
    // Waits until the local outbox is empty and the sender reports no rows waiting; false means
    // WaitUntil ran out of time, and the callers then show LastError.
    static bool Drained(LocalLine& local, const PackhouseSender& sender)
    {
        return WaitUntil([&] { return local.OutboxCount() == 0 && sender.Status().Waiting == 0; });
    }

    TempFolder folder;
    PgCluster server;
    LocalLine local{folder / "lotti.db", "0123456789abcdef0123456789abcdef"};
};

TEST_F(PackhouseSenderTest, ALotArrivesWithItsColumnsAndLeavesTheOutbox)
{
    local.QueueLot("lot-1");
    // The "null" given for lot-2 is expected to arrive on the server as a NULL started_at.
    local.QueueLot("lot-2", "null");
    const auto sender = Sender();
    ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;

    EXPECT_EQ(Value("SELECT count(*) FROM ortavel.lots"), "2");
    // concat_ws joins the twenty columns with '|', so one string comparison checks every column of
    // lot-1, accented text included.
    EXPECT_EQ(Value("SELECT concat_ws('|', line, started_at, closed_at, closing, note_record, "
                    "note_number, producer_code, producer_name, remark, bin_code, work_program, "
                    "work_program_name, accounting_program, accounting_program_name, total_grams, "
                    "total_pieces, bench_waste_grams, selection_waste_grams, hourly_quintals, "
                    "cost_per_kg_lire) FROM ortavel.lots WHERE lot_uid = 'lot-1'"),
              "linea1|2024-09-02 07:30:00|2024-09-02 09:45:10|cassone|7|0042|P1|"
              "Società Agricola Però|pesche|B-17|4|Pesche gialle|9|Conto pesche|1234567|8910|1500|"
              "2500|42.5|17.25");
    // JSON arrays count from 0: this takes the twelfth value of the third calibre row and the
    // length of the fourth exit row.
    EXPECT_EQ(Value("SELECT calibre_grams->2->>11 || ' ' || jsonb_array_length(exit_pieces->3) "
                    "FROM ortavel.lots WHERE lot_uid = 'lot-1'"),
              "2011 30");
    EXPECT_EQ(Value("SELECT started_at IS NULL FROM ortavel.lots WHERE lot_uid = 'lot-2'"), "t");
    // After the two outbox rows, the server keeps seq 2 as the last applied for this local
    // identity.
    EXPECT_EQ(Value("SELECT database_id || ' ' || applied_seq FROM ortavel.lines"),
              "0123456789abcdef0123456789abcdef 2");
    EXPECT_EQ(sender->Status().LastError, "");
    EXPECT_FALSE(sender->Status().Unreachable);
}

TEST_F(PackhouseSenderTest, LotsQueuedWhileTheServerIsDownArriveOnceWhenItIsBack)
{
    // The server is down before the sender starts. Each lot is queued and the sender woken; all
    // three stay in the outbox while LastError is set.
    server.Stop();
    const auto sender = Sender();
    for (const char* uid : {"a", "b", "c"}) {
        local.QueueLot(uid);
        sender->Wake();
    }
    ASSERT_TRUE(WaitUntil([&] { return sender->Status().Waiting == 3; }));
    EXPECT_NE(sender->Status().LastError, "");
    EXPECT_EQ(local.OutboxCount(), 3);

    // Once the server is back, each of the three lots arrives exactly once and the error clears.
    server.Start();
    ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;
    EXPECT_EQ(Value("SELECT string_agg(lot_uid, ',' ORDER BY lot_uid) FROM ortavel.lots"), "a,b,c");
    EXPECT_EQ(sender->Status().LastError, "");
}

// The notes as the workstation's "bolle.dat" would have them after the same changes.
class NoteModel {
public:
    void Write(int record, const std::string& producer) { notes_[record] = producer; }
    // Removing a record moves every later one down by one: with records 1..4, Remove(2) leaves 1,
    // and 3 and 4 become 2 and 3.
    void Remove(int record)
    {
        std::map<int, std::string> moved;
        for (const auto& [number, producer] : notes_) {
            if (number != record) {
                moved[number > record ? number - 1 : number] = producer;
            }
        }
        notes_ = moved;
    }
    // upper_bound finds the first record above the count, so Count(20) keeps records 1..20 and
    // drops the rest.
    void Count(int count) { notes_.erase(notes_.upper_bound(count), notes_.end()); }
    // Uses the same "record:producer" form as ServerNotes, so the two lists compare directly.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> listed;
        for (const auto& [number, producer] : notes_) {
            listed.push_back(std::to_string(number) + ":" + producer);
        }
        return listed;
    }

private:
    std::map<int, std::string> notes_;
};

TEST_F(PackhouseSenderTest, NoteChangesApplyInOrder)
{
    for (int record = 1; record <= 6; ++record) {
        local.QueueNote(record, "P" + std::to_string(record));
    }
    local.QueueNoteRemoved(2);  // 3..6 move up to 2..5
    local.QueueNote(2, "P3 corretto");
    local.QueueNoteRemoved(1);
    local.QueueNotesCount(3);  // drops the last one
    local.QueueNote(4, "nuovo");
    const auto sender = Sender();
    ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;

    // Traced: P1..P6; removing 2 gives P1,P3,P4,P5,P6; record 2 becomes "P3 corretto"; removing 1
    // gives "P3 corretto",P4,P5,P6; the count of 3 drops P6; then 4 is "nuovo".
    EXPECT_EQ(ServerNotes(),
              (std::vector<std::string>{"1:P3 corretto", "2:P4", "3:P5", "4:nuovo"}));
}

// Six rows (four notes, one removal, one lot) are applied, so applied_seq is 6 after the first
// drain.
TEST_F(PackhouseSenderTest, RowsTheServerAlreadyAppliedAreNotAppliedTwice)
{
    for (int record = 1; record <= 4; ++record) {
        local.QueueNote(record, "P" + std::to_string(record));
    }
    local.QueueNoteRemoved(1);
    local.QueueLot("lot-1");
    {
        const auto sender = Sender();
        ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;
    }
    // The workstation stopped after the server's commit and before its own delete: the same
    // rows, with the same numbers, are in the outbox again.
    local.Sqlite().Execute(
        "INSERT INTO outbox(seq, kind, payload, queued_at) VALUES "
        "(5, 'note_removed', '{\"record\":1}', '2024-09-02 10:00:00'),"
        "(6, 'lot', '{\"lot_uid\":\"lot-1\"}', '2024-09-02 10:00:00')");
    // The repeated rows carry seq 5 and 6, neither above the applied 6, so the server skips them.
    // Applying the removal again would have left 1:P3, 2:P4.
    const auto sender = Sender();
    ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;
    EXPECT_EQ(ServerNotes(), (std::vector<std::string>{"1:P2", "2:P3", "3:P4"}));
    EXPECT_EQ(Value("SELECT applied_seq FROM ortavel.lines"), "6");
}

TEST_F(PackhouseSenderTest, AServerKilledMidDrainLosesAndDoublesNothing)
{
    // The model follows the same changes as the outbox, so the server's notes can be checked after
    // a kill at any point.
    NoteModel model;
    std::vector<std::string> uids;
    // The 3000 rows (one change and one lot per step) are committed in one local transaction,
    // before the sender exists.
    local.Sqlite().Execute("BEGIN");
    for (int step = 1; step <= 1500; ++step) {
        // Records cycle over 1..40. Every fifth step removes one, a step divisible by 97 but not 5
        // cuts the notes to 20, and the rest write.
        const int record = step % 40 + 1;
        const std::string producer = "P" + std::to_string(step);
        if (step % 5 == 0) {
            local.QueueNoteRemoved(record);
            model.Remove(record);
        } else if (step % 97 == 0) {
            local.QueueNotesCount(20);
            model.Count(20);
        } else {
            local.QueueNote(record, producer);
            model.Write(record, producer);
        }
        uids.push_back("lot-" + std::to_string(step));
        local.QueueLot(uids.back());
    }
    local.Sqlite().Execute("COMMIT");
    const int queued = local.OutboxCount();
    PgConnection watcher(server.ConnectionString());
    // Making the schema here lets the polling query find ortavel.lots before the sender has made
    // it.
    PreparePackhouseSchema(watcher);

    // Batches of 40 rows spread the drain over many server transactions, so the kill lands between
    // or inside them rather than after the end.
    const auto sender = Sender("lotti.db", "linea1",
                               {.Look = std::chrono::milliseconds(50),
                                .FirstRetry = std::chrono::milliseconds(100),
                                .LongestRetry = std::chrono::milliseconds(400),
                                .BatchRows = 40});
    // The server is killed as soon as the first lots are committed; the outbox must then hold some
    // rows but not all of them.
    ASSERT_TRUE(WaitUntil([&] { return Value("SELECT count(*) FROM ortavel.lots") != "0"; }));
    server.Kill();
    const int left = local.OutboxCount();
    EXPECT_GT(left, 0) << "the server was killed after the whole drain";
    EXPECT_LT(left, queued);

    server.Start();
    ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;
    // After the restart, every lot is there once and the notes match the model: nothing lost,
    // nothing applied twice.
    EXPECT_EQ(Value("SELECT count(*) FROM ortavel.lots"), std::to_string(uids.size()));
    EXPECT_EQ(ServerNotes(), model.Listed());
}

TEST_F(PackhouseSenderTest, TwoLinesShareTheServerSideBySide)
{
    // The second line has its own file and identity. Its lot uids are the same as the first
    // line's, so the server must keep lots apart by line.
    LocalLine other(folder / "altra.db", "fedcba9876543210fedcba9876543210");
    for (int lot = 0; lot < 300; ++lot) {
        local.QueueLot("lot-" + std::to_string(lot));
        other.QueueLot("lot-" + std::to_string(lot));
    }
    local.QueueNote(1, "della linea 1");
    other.QueueNote(1, "della linea 2");
    // Pace fields not named keep their default values.
    const SenderPace small{.Look = std::chrono::milliseconds(50), .BatchRows = 20};
    const auto first = Sender("lotti.db", "linea1", small);
    const auto second = Sender("altra.db", "linea2", small);
    ASSERT_TRUE(Drained(local, *first)) << first->Status().LastError;
    ASSERT_TRUE(Drained(other, *second)) << second->Status().LastError;

    EXPECT_EQ(Value("SELECT string_agg(line || ':' || count, ' ' ORDER BY line) FROM "
                    "(SELECT line, count(*) FROM ortavel.lots GROUP BY line) c"),
              "linea1:300 linea2:300");
    EXPECT_EQ(ServerNotes("linea1"), std::vector<std::string>{"1:della linea 1"});
    EXPECT_EQ(ServerNotes("linea2"), std::vector<std::string>{"1:della linea 2"});
}

TEST_F(PackhouseSenderTest, ARebuiltLocalDatabaseStartsAfreshOnTheSameLine)
{
    for (int record = 1; record <= 3; ++record) {
        local.QueueNote(record, "vecchia");
    }
    {
        const auto sender = Sender();
        ASSERT_TRUE(Drained(local, *sender)) << sender->Status().LastError;
    }
    // The file rebuilt: a new identity, its outbox numbered from 1 again.
    LocalLine rebuilt(folder / "ricostruito.db", "99999999999999999999999999999999");
    rebuilt.QueueNote(1, "nuova");
    rebuilt.QueueNotesCount(1);
    const auto sender = Sender("ricostruito.db");
    ASSERT_TRUE(Drained(rebuilt, *sender)) << sender->Status().LastError;

    // Writing record 1 and then a count of 1 leaves only "1:nuova" of the three old notes.
    EXPECT_EQ(ServerNotes(), std::vector<std::string>{"1:nuova"});
    EXPECT_EQ(Value("SELECT database_id || ' ' || applied_seq FROM ortavel.lines"),
              "99999999999999999999999999999999 2");
}

TEST_F(PackhouseSenderTest, UnreachableAfterTheDelayAndClearedWhenDrained)
{
    server.Stop();
    local.QueueLot("lot-1");
    // With a one-second delay, a failing sender first reports the lot waiting while still
    // reachable, and is marked Unreachable only later.
    const auto sender = Sender("lotti.db", "linea1", kQuick, std::chrono::seconds(1));
    ASSERT_TRUE(WaitUntil([&] { return sender->Status().Waiting == 1; }));
    EXPECT_FALSE(sender->Status().Unreachable);
    ASSERT_TRUE(WaitUntil([&] { return sender->Status().Unreachable; }));
    EXPECT_NE(sender->Status().LastError, "");

    server.Start();
    // Unreachable clears once the server accepts the lot and nothing is waiting.
    ASSERT_TRUE(WaitUntil([&] { return !sender->Status().Unreachable; }));
    EXPECT_EQ(sender->Status().Waiting, 0);
}

TEST_F(PackhouseSenderTest, WorkstationsStartingTogetherMakeTheSchemaOnce)
{
    std::vector<std::thread> workstations;
    // Each thread writes only its own slot, so the threads share no string. An empty slot means
    // that workstation made or found the schema without an error.
    std::vector<std::string> errors(4);
    for (std::size_t index = 0; index < errors.size(); ++index) {
        workstations.emplace_back([&, index] {
            try {
                PgConnection connection(server.ConnectionString());
                PreparePackhouseSchema(connection);
            } catch (const PgError& error) {
                errors[index] = error.what();
            }
        });
    }
    for (std::thread& workstation : workstations) {
        workstation.join();
    }
    EXPECT_EQ(errors, std::vector<std::string>(4));
    // Exactly one schema_version row, version 1, shows that the concurrent preparations made the
    // schema once.
    EXPECT_EQ(Value("SELECT string_agg(version::text, ',') FROM ortavel.schema_version"), "1");
}

TEST(PackhouseSenderStop, TheDestructorReturnsPromptlyWhileTheServerIsMissing)
{
    TempFolder folder;
    LocalLine local(folder / "lotti.db", "0123456789abcdef0123456789abcdef");
    local.QueueLot("lot-1");
    const auto started = std::chrono::steady_clock::now();
    {
        // Without a fixture there is no server. libpq reads a host that is a directory path as a
        // Unix socket folder, and nothing listens on port 1 there, so every attempt fails.
        PackhouseSender sender(
            folder / "lotti.db",
            {"host=" + folder.Path().string() + " port=1 user=ortavel", "linea1"});
        ASSERT_TRUE(WaitUntil([&] { return !sender.Status().LastError.empty(); }));
    }
    // Destroying the sender takes under ten seconds, and the undelivered lot stays in the outbox.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(local.OutboxCount(), 1);
}

// Stopping while the server holds the statement back (a lock of another session): the server is
// asked to cancel it, and the thread ends within the wait; the rows stay for the next start.
TEST_F(PackhouseSenderTest, StoppingCancelsTheStatementInProgress)
{
    local.QueueLot("lot-1");
    auto sender = Sender();
    // The first drain leaves the schema made before the blocking lock is taken.
    ASSERT_TRUE(Drained(local, *sender));
    PgConnection blocker(server.ConnectionString());
    // The open transaction holds ortavel.lines exclusively until this connection ends, so the
    // sender's next statement waits on it.
    blocker.Execute("BEGIN; LOCK TABLE ortavel.lines IN ACCESS EXCLUSIVE MODE");
    local.QueueLot("lot-2");
    sender->Wake();
    // The sender's session, named "ortavel", must be seen waiting on the lock before stopping, so
    // Stop meets a statement in progress.
    ASSERT_TRUE(WaitUntil([&] {
        return Value(
                   "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'ortavel' "
                   "AND wait_event_type = 'Lock'") == "1";
    }));
    // An empty result from Stop means the thread had ended, unlike the frozen-server case, where
    // Stop returns a message.
    EXPECT_EQ(sender->Stop(), "") << "the thread ended while the lock still stood";
    EXPECT_EQ(local.OutboxCount(), 1);
}

// A loopback listener that takes connections and never says a word: a server frozen between
// accepting a connection and answering it.
class SilentServer {
public:
    SilentServer()
    {
        // The address is value-initialised, so the port is 0 and the kernel picks a free one;
        // getsockname then reads back the port chosen.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        CloseClient();
        ::close(listener_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    // Waits for a client; false when none came.
    bool Accept()
    {
        pollfd waiting{listener_, POLLIN, 0};
        // Waits at most 30 seconds for a connection.
        if (::poll(&waiting, 1, 30'000) != 1) {
            return false;
        }
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    // The client still holds its connection open (what it sent is read and dropped).
    bool ClientConnected()
    {
        char bytes[256];
        ssize_t got = 0;
        while ((got = ::recv(client_, bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
        }
        // recv returns 0 once the peer has closed. Only "nothing more to read right now" counts as
        // still connected.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    void CloseClient()
    {
        if (client_ >= 0) {
            ::close(client_);
            client_ = -1;
        }
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Stopping does not wait for libpq to give up on a frozen server: the thread is left to end by
// itself, and it does, closing its own connections, once the server lets go.
TEST(PackhouseSenderStop, AThreadStuckOnAFrozenServerIsLeftBehind)
{
    TempFolder folder;
    {
        // Closed before the sender opens the file: SQLite keeps a closed connection's descriptor
        // while another connection of the process holds a lock on the file.
        LocalLine local(folder / "lotti.db", "0123456789abcdef0123456789abcdef");
        local.QueueLot("lot-1");
    }
    SilentServer silent;
    // connect_timeout=600 keeps libpq waiting on the silent socket for minutes, far beyond any
    // wait in the test.
    auto sender = std::make_unique<PackhouseSender>(
        folder / "lotti.db",
        PackhouseServer{"host=127.0.0.1 port=" + std::to_string(silent.Port()) +
                            " user=ortavel connect_timeout=600 sslmode=disable gssencmode=disable",
                        "linea1"});
    ASSERT_TRUE(silent.Accept());

    // Stop returns text naming what it left waiting. The client still being connected afterwards
    // proves Stop did not wait for the thread.
    const std::string left = sender->Stop();
    EXPECT_THAT(left, HasSubstr("connessione al server"));
    EXPECT_TRUE(silent.ClientConnected()) << "Stop returned while the thread still waited";
    sender.reset();

    // Closing the client lets the stuck connect fail, so the thread left behind can end and
    // release the file.
    silent.CloseClient();
    EXPECT_TRUE(WaitUntil([&] { return testing::OpenHandles(folder / "lotti.db") == 0; }))
        << "the thread left behind ended and closed its connection to the file";
    // The lot was never delivered, so its outbox row is still there.
    SqliteDatabase local(folder / "lotti.db");
    SqliteStatement count = local.Prepare("SELECT count(*) FROM outbox");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Integer(0), 1);
}

}  // namespace
}  // namespace ortavel
