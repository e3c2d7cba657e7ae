// The lot database as the real program keeps it, in headless mode: a lot closed with the
// packhouse server named and without, a damaged or deleted "lotti.db" rebuilt from "bolle.dat",
// the console's history CSV, and a note deleted from the archive.
#include <gtest/gtest.h>

#include <thread>

#include "archive/note_archive.h"
#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "lotdb/archive_records.h"
#include "lotdb/lot_database.h"
#include "lotdb/outbox_payload.h"
#include "lotdb/pg_connection.h"
#include "lotdb/sqlite_database.h"
#include "support/pg_cluster.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::kPatience;
using testing::TempFolder;

// A note as the operator stores it: program 3, two calibres weighed.
DeliveryNote ArchivedNote(const std::string& producer, const std::string& date)
{
    DeliveryNote note;
    note.ProgramNumber = "3";
    note.NoteDate = date;
    note.NoteTime = "08:30";
    note.NoteNumber = "B" + producer.substr(0, 2);
    note.ProducerCode = producer.substr(0, 3);
    note.ProducerName = producer;
    note.Remark = "mele";
    note.CalibreTotal[0] = "1200";
    note.CalibreTotal[1] = "340";
    return note;
}

// The whole line of the output that holds the text; empty when none does.
std::string LineWith(const std::string& output, std::string_view text)
{
    const auto at = output.find(text);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = output.rfind('\n', at) + 1;  // npos + 1 is the first line
    return output.substr(start, output.find('\n', at) - start);
}

// The 195-byte records of the folder's "bolle.dat", in order.
std::vector<std::string> ArchiveRecords(const TempFolder& folder)
{
    const std::string bytes = folder.Read("bolle.dat");
    std::vector<std::string> records;
    for (std::size_t at = 0; at + kNoteRecordSize <= bytes.size(); at += kNoteRecordSize) {
        records.push_back(bytes.substr(at, kNoteRecordSize));
    }
    return records;
}

// Each row of the query, its columns joined by "|".
std::vector<std::string> Rows(SqliteDatabase& db, std::string_view sql, int columns)
{
    std::vector<std::string> rows;
    SqliteStatement query = db.Prepare(sql);
    while (query.Step()) {
        std::string row;
        for (int column = 0; column < columns; ++column) {
            row += (column > 0 ? "|" : "") + query.Text(column);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> MirroredRecords(SqliteDatabase& db)
{
    std::vector<std::string> records;
    SqliteStatement query = db.Prepare("SELECT bytes FROM notes ORDER BY record");
    while (query.Step()) {
        records.push_back(query.Blob(0));
    }
    return records;
}

// The server's rows of the query, as Rows gives the local ones.
std::vector<std::string> ServerRows(PgConnection& server, std::string_view sql, int columns)
{
    const PgResult result = server.Execute(sql);
    std::vector<std::string> rows;
    for (int row = 0; row < result.Rows(); ++row) {
        std::string text;
        for (int column = 0; column < columns; ++column) {
            text += (column > 0 ? "|" : "") + result.Text(row, column);
        }
        rows.push_back(text);
    }
    return rows;
}

// The server's rows once they are as wanted, or as they stand when the patience runs out: the
// sender works on its own while the program runs.
template <typename Wanted>
std::vector<std::string> ServerRowsOnceThere(PgConnection& server, std::string_view sql,
                                             int columns, Wanted wanted)
{
    std::vector<std::string> rows;
    testing::RunUntil(
        [&] {
            try {
                rows = ServerRows(server, sql, columns);
                return wanted(rows);
            } catch (const PgError&) {
                return false;  // the schema is not there until the sender first connects
            }
        },
        // Each look is a query to the server: a few a second are plenty.
        kPatience, sql, [] { std::this_thread::sleep_for(50ms); });
    return rows;
}

class LotDatabaseScenario : public testing::HeadlessFixture {
protected:
    void ArchiveNotes(const std::vector<std::string>& producers)
    {
        NoteArchive archive(folder.Path());
        int record = archive.ListNotes().Count;
        for (const std::string& producer : producers) {
            archive.WriteNote(++record, ArchivedNote(producer, "14-03-24"));
        }
    }

    // The simulated unit grading program 5, archiving on; more settings may follow.
    void StartUnit(std::string_view more = {})
    {
        sim::SimulatorOptions options;
        options.FirmwareVersion = "OV7 4.21";
        options.PreloadedProgram = 5;
        options.StandbyBeforeGrading = 200ms;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        WriteSettings(folder, unit->SlavePath(),
                      "[ov7]\r\ncom=1\r\n[custom]\r\nArchiviazione=1\r\n" + std::string(more));
    }

    // Once the unit grades, the operator ends the lot.
    static void CloseLot(ChildProcess& program)
    {
        ASSERT_TRUE(program.WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program.Output();
        program.WriteLine("menu Lavorazione/Fine Partita");
    }

    // Runs the program on the given input to its end.
    void Run(const std::string& input)
    {
        auto program = Start(folder, input);
        ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(LotDatabaseScenario, ALotClosedReachesThePackhouseServer)
{
    testing::PgCluster server;
    StartUnit("[database]\r\nserver=" + server.ConnectionString() + "\r\nlinea=L1\r\n");
    auto program = Start(folder);
    CloseLot(*program);
    PgConnection packhouse(server.ConnectionString());
    const auto remote = ServerRowsOnceThere(
        packhouse, "SELECT lot_uid, closing, note_record FROM ortavel.lots WHERE line = 'L1'", 3,
        [](const auto& rows) { return !rows.empty(); });
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    SqliteDatabase lots(folder / "lotti.db");
    const auto local = Rows(lots, "SELECT lot_uid, closing, note_record FROM lots", 3);
    ASSERT_EQ(local.size(), 1U);
    EXPECT_TRUE(local[0].ends_with("|operatore|1")) << local[0];
    EXPECT_EQ(remote, local);

    DeliveryNote stored;
    NoteArchive(folder.Path()).ReadNote(1, stored);
    EXPECT_EQ(ServerRows(packhouse,
                         "SELECT record, note_date, note_time FROM ortavel.notes "
                         "WHERE line = 'L1'",
                         3),
              std::vector<std::string>{"1|" + stored.NoteDate + "|" + stored.NoteTime});
}

// The lot, its note's mirror and their outbox rows go in once: the packhouse server is sent the
// note the lot archived one time, as the archive holds it.
TEST_F(LotDatabaseScenario, ALotClosedQueuesItsLotAndItsNoteOnce)
{
    StartUnit();
    auto program = Start(folder);
    CloseLot(*program);
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const auto records = ArchiveRecords(folder);
    ASSERT_EQ(records.size(), 1U);
    SqliteDatabase lots(folder / "lotti.db");
    EXPECT_EQ(MirroredRecords(lots), records);
    const auto uid = Rows(lots, "SELECT lot_uid FROM lots WHERE note_record = 1", 1);
    ASSERT_EQ(uid.size(), 1U);
    const auto outbox = Rows(lots, "SELECT kind, payload FROM outbox ORDER BY seq", 2);
    ASSERT_EQ(outbox.size(), 2U) << ::testing::PrintToString(outbox);
    EXPECT_TRUE(outbox[0].starts_with("lot|")) << outbox[0];
    EXPECT_NE(outbox[0].find(uid[0]), std::string::npos) << outbox[0];
    EXPECT_EQ(outbox[1], "note|" + NotePayload(MirroredNoteOf(1, records[0])));
}

TEST_F(LotDatabaseScenario, ADamagedDatabaseIsMovedAsideRebuiltFromTheNotesAndRecordsTheNextLot)
{
    const std::string garbage(4096, '\x5A');
    folder.Write("lotti.db", garbage);
    ArchiveNotes({"Bianchi Luca", "Verdi Anna", "Neri Paolo"});
    StartUnit();

    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("lotti.db.danneggiato", kPatience)) << program->Output();
    EXPECT_TRUE(LineWith(program->Output(), "lotti.db.danneggiato").starts_with("NOTICE "))
        << program->Output();
    CloseLot(*program);
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    EXPECT_EQ(folder.Read("lotti.db.danneggiato"), garbage);
    SqliteDatabase lots(folder / "lotti.db");
    EXPECT_EQ(Rows(lots, "SELECT closing, note_record, producer_name FROM lots ORDER BY id", 3),
              (std::vector<std::string>{"archivio|1|Bianchi Luca", "archivio|2|Verdi Anna",
                                        "archivio|3|Neri Paolo", "operatore|4|"}));
    const auto records = ArchiveRecords(folder);
    EXPECT_EQ(records.size(), 4U);
    EXPECT_EQ(MirroredRecords(lots), records);
}

// The first run ends with "exit", or is killed and leaves the database's write-ahead log behind,
// which must not bring the deleted database back.
class DeletedLotDatabaseScenario : public LotDatabaseScenario,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(DeletedLotDatabaseScenario, IsRebuiltFromTheNotesAtTheNextStart)
{
    const bool killed = GetParam();
    ArchiveNotes({"Bianchi Luca", "Verdi Anna"});
    std::string firstId;
    {
        // The history answers once the database is open and level. Its identity is read while
        // the program still holds the database, so that this reading cannot end its log.
        auto first = Start(
            folder, "storico 14/03/2024 14/03/2024 " + (folder / "giorno.csv").string() + "\n");
        ASSERT_TRUE(first->WaitForOutput("INFO Storico: 2 partite", kPatience)) << first->Output();
        SqliteDatabase lots(folder / "lotti.db");
        firstId = Rows(lots, "SELECT value FROM meta WHERE key = 'database_id'", 1).at(0);
        if (!killed) {
            first->WriteLine("exit");
            ASSERT_EQ(first->WaitForExit(kPatience), 0) << first->Output();
        }
    }
    ASSERT_EQ(folder.Exists("lotti.db-wal"), killed);

    std::filesystem::remove(folder / "lotti.db");
    ArchiveNotes({"Neri Paolo"});
    Run("exit\n");

    SqliteDatabase lots(folder / "lotti.db");
    EXPECT_NE(Rows(lots, "SELECT value FROM meta WHERE key = 'database_id'", 1).at(0), firstId)
        << "a rebuilt database is a new one to the packhouse server";
    EXPECT_EQ(Rows(lots, "SELECT closing, note_record, producer_name FROM lots ORDER BY id", 3),
              (std::vector<std::string>{"archivio|1|Bianchi Luca", "archivio|2|Verdi Anna",
                                        "archivio|3|Neri Paolo"}));
    EXPECT_EQ(MirroredRecords(lots), ArchiveRecords(folder));
}

INSTANTIATE_TEST_SUITE_P(AfterAnExitOrAKill, DeletedLotDatabaseScenario, ::testing::Bool(),
                         [](const auto& run) { return run.param ? "Killed" : "Exited"; });

TEST_F(LotDatabaseScenario, TheConsoleWritesTheHistoryOfThePeriodAsCsv)
{
    {
        LotDatabase database(folder.Path());
        for (const char* closedAt : {"2024-02-29 23:59:59", "2024-03-01 00:00:00",
                                     "2024-03-31 23:59:59", "2024-04-01 00:00:00"}) {
            ClosedLot lot;
            lot.StartedAt = "2024-02-29 08:00:00";
            lot.ClosedAt = closedAt;
            lot.ProducerName = closedAt;
            lot.TotalGrams = 1500;
            database.RecordClosedLot(lot);
        }
    }
    const auto march = folder / "marzo.csv";
    const std::vector<std::string> badCommands = {
        "storico 31/02/2024 31/03/2024 " + (folder / "a.csv").string(),
        "storico 1-3-2024 31/03/2024 " + (folder / "b.csv").string(),
        "storico 01/03/2024 31/03/2024",
    };
    std::string input = "storico 01/03/2024 31/03/2024 " + march.string() + "\n";
    for (const std::string& command : badCommands) {
        input += command + "\n";
    }
    // Standard error joined to the output, where the usage goes.
    ChildProcess program("/bin/sh",
                         {"-c", "exec \"$@\" 2>&1", "sh", ORTAVEL_BINARY, "--headless", "--workdir",
                          folder.Path().string()},
                         {lockSetting}, input + "exit\n");
    ASSERT_EQ(program.WaitForExit(kPatience), 0) << program.Output();

    EXPECT_NE(program.Output().find("INFO Storico: 2 partite scritte in " + march.string() + "\n"),
              std::string::npos)
        << program.Output();
    const std::string csv = TempFolder::ReadFile(march);
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    ASSERT_TRUE(csv.starts_with(byteOrderMark + "Chiusa il;Aperta il;Chiusura;")) << csv;
    std::vector<std::string> lines;
    for (std::size_t at = byteOrderMark.size(); at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 3U) << csv;
    EXPECT_TRUE(lines[1].starts_with("01/03/2024 00:00;29/02/2024 08:00;operatore;")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("31/03/2024 23:59;")) << lines[2];
    EXPECT_NE(lines[1].find(";1,500;"), std::string::npos) << lines[1];

    std::size_t usages = 0;
    for (auto at = program.Output().find("uso: storico GG/MM/AAAA GG/MM/AAAA FILE\n");
         at != std::string::npos;
         at = program.Output().find("uso: storico GG/MM/AAAA GG/MM/AAAA FILE\n", at + 1)) {
        ++usages;
    }
    EXPECT_EQ(usages, badCommands.size()) << program.Output();
    EXPECT_FALSE(folder.Exists("a.csv"));
    EXPECT_FALSE(folder.Exists("b.csv"));
}

TEST_F(LotDatabaseScenario, ADeletedNoteKeepsItsLotAndTheMirrorsMoveUp)
{
    testing::PgCluster server;
    WriteSettings(folder, {},
                  "[database]\r\nserver=" + server.ConnectionString() + "\r\nlinea=L1\r\n");
    ArchiveNotes({"Bianchi Luca", "Verdi Anna", "Neri Paolo"});
    auto program = Start(folder, "menu Bolle/Cancella\nrow 2\nyes\n");
    PgConnection packhouse(server.ConnectionString());
    const std::vector<std::string> followed{"1|Bianchi Luca", "2|Neri Paolo"};
    const auto remoteNotes = ServerRowsOnceThere(
        packhouse, "SELECT record, producer_name FROM ortavel.notes ORDER BY record", 2,
        [&](const auto& rows) { return rows == followed; });
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const auto records = ArchiveRecords(folder);
    ASSERT_EQ(records.size(), 2U);
    SqliteDatabase lots(folder / "lotti.db");
    const std::vector<std::string> archived{"archivio|1|Bianchi Luca", "archivio|2|Verdi Anna",
                                            "archivio|3|Neri Paolo"};
    EXPECT_EQ(Rows(lots, "SELECT closing, note_record, producer_name FROM lots ORDER BY id", 3),
              archived);
    EXPECT_EQ(MirroredRecords(lots), records);
    EXPECT_EQ(Rows(lots, "SELECT record, producer_name FROM notes ORDER BY record", 2), followed);
    EXPECT_EQ(remoteNotes, followed);
    EXPECT_EQ(ServerRows(packhouse,
                         "SELECT closing, note_record, producer_name FROM ortavel.lots "
                         "ORDER BY note_record",
                         3),
              archived);
}

}  // namespace
}  // namespace ortavel
