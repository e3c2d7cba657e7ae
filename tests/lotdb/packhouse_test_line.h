// What the packhouse sender's tests and benchmark share: a line's local database with its
// outbox filled by hand (the rows the lot database writes), and a look at the server's tables.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "lotdb/pg_connection.h"
#include "lotdb/sqlite_database.h"
#include "support/lot_schema_database.h"

namespace ortavel::testing {

// A lot database file as the workstation makes it, with the outbox written by the test.
class LocalLine {
public:
    // Opens the file, switches it to write-ahead logging, builds the lot schema and stores the
    // given database id in meta.
    LocalLine(const std::filesystem::path& file, const std::string& databaseId) : db_(file)
    {
        // WAL lets another connection read the file while this one writes the outbox.
        db_.Execute("PRAGMA journal_mode=WAL");
        MakeLotSchema(db_);
        db_.Prepare("INSERT INTO meta VALUES ('database_id', ?)").Bind(1, databaseId).Run();
    }

    // The default queuedAt is computed at each call, in the "YYYY-MM-DD HH:MM:SS" form of Now; a
    // test can pass an older stamp instead.
    void Queue(std::string_view kind, const std::string& payload,
               const std::string& queuedAt = Now())
    {
        db_.Prepare("INSERT INTO outbox(kind, payload, queued_at) VALUES (?, ?, ?)")
            .Bind(1, kind)
            .Bind(2, payload)
            .Bind(3, queuedAt)
            .Run();
    }
    // startedAt is spliced into the JSON as it stands, so it must already be a JSON value; the
    // default carries its own quotes.
    void QueueLot(const std::string& uid, std::string_view startedAt = "\"2024-09-02 07:30:00\"")
    {
        Queue("lot", LotPayload(uid, startedAt));
    }
    void QueueNote(int record, const std::string& producer)
    {
        // The record number also serves as the note number; producer goes in without escaping, so
        // callers pass a name with no quotes or backslashes.
        Queue("note", "{\"record\":" + std::to_string(record) +
                          ",\"program\":3,\"note_date\":\"02/09/24\",\"note_time\":\"08:15\","
                          "\"note_number\":\"" +
                          std::to_string(record) +
                          "\",\"producer_code\":\"P1\",\"producer_name\":\"" + producer +
                          "\",\"remark\":\"\",\"total_grams\":125000}");
    }
    void QueueNoteRemoved(int record)
    {
        Queue("note_removed", "{\"record\":" + std::to_string(record) + "}");
    }
    void QueueNotesCount(int count)
    {
        Queue("notes_count", "{\"count\":" + std::to_string(count) + "}");
    }

    int OutboxCount()
    {
        SqliteStatement count = db_.Prepare("SELECT count(*) FROM outbox");
        // count(*) gives exactly one row, so a single step is enough.
        count.Step();
        return static_cast<int>(count.Integer(0));
    }
    SqliteDatabase& Sqlite() { return db_; }

    // Builds 4 grades, each with 12 calibre weights grade*1000+calibre and 30 exit counts from 0
    // to 29; grade 2's weights, for example, run from 2000 to 2011.
    static std::string LotPayload(const std::string& uid, std::string_view startedAt)
    {
        std::string calibres = "[";
        std::string exits = "[";
        for (int grade = 0; grade < 4; ++grade) {
            calibres += grade == 0 ? "[" : ",[";
            exits += grade == 0 ? "[" : ",[";
            for (int calibre = 0; calibre < 12; ++calibre) {
                calibres += (calibre == 0 ? "" : ",") + std::to_string(grade * 1000 + calibre);
            }
            for (int exit = 0; exit < 30; ++exit) {
                exits += (exit == 0 ? "" : ",") + std::to_string(exit);
            }
            calibres += "]";
            exits += "]";
        }
        calibres += "]";
        exits += "]";
        // Only the uid and startedAt vary; producer_name holds accented letters, so the tests see
        // non-ASCII text travel through.
        return "{\"lot_uid\":\"" + uid + "\",\"started_at\":" + std::string(startedAt) +
               ",\"closed_at\":\"2024-09-02 09:45:10\",\"closing\":\"cassone\","
               "\"note_record\":7,\"note_number\":\"0042\",\"producer_code\":\"P1\","
               "\"producer_name\":\"Società Agricola Però\",\"remark\":\"pesche\","
               "\"bin_code\":\"B-17\",\"work_program\":4,\"work_program_name\":\"Pesche gialle\","
               "\"accounting_program\":9,\"accounting_program_name\":\"Conto pesche\","
               "\"calibre_grams\":" +
               calibres + ",\"exit_pieces\":" + exits +
               ",\"total_grams\":1234567,\"total_pieces\":8910,\"bench_waste_grams\":1500,"
               "\"selection_waste_grams\":2500,\"hourly_quintals\":42.5,"
               "\"cost_per_kg_lire\":17.25}";
    }

    static std::string Now()
    {
        // localtime_r fills the caller's own struct, so threads calling Now do not share a buffer.
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        ::localtime_r(&now, &parts);
        // 32 bytes hold the 19 characters of the format plus the terminator.
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
        return text;
    }

private:
    SqliteDatabase db_;
};

// One text value of a query on the server.
inline std::string ServerValue(const std::string& connectionString, const std::string& sql)
{
    // Opens a fresh connection for each call, so every check sees what the server holds at that
    // moment.
    PgConnection server(connectionString);
    const PgResult result = server.Execute(sql);
    // No rows and a NULL first cell both give an empty string, the same as an empty text value.
    return result.Rows() > 0 && !result.IsNull(0, 0) ? result.Text(0, 0) : std::string();
}

// Polls every 5 ms up to the limit, 30 seconds by default; it returns true as soon as the
// condition holds, even on the first check.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace ortavel::testing
