// Lot rows written straight into a database of the lot schema, as the history reads them: for
// the history's tests, its view's tests and its benchmark, without the lot database's writer.
#pragma once

#include <string>

#include "lotdb/closed_lot.h"
#include "lotdb/sqlite_database.h"
#include "support/lot_schema_database.h"

namespace ortavel::testing {

// Writes rows of numbers as a JSON array of arrays: {{1,2},{3}} becomes "[[1,2],[3]]", and an
// empty grid becomes "[]".
template <class Grid>
std::string GridJson(const Grid& grid)
{
    std::string json = "[";
    for (const auto& row : grid) {
        // The text has grown past "[" only after the first row, so the size decides whether a
        // comma goes before this row.
        json += json.size() > 1 ? ",[" : "[";
        for (std::size_t i = 0; i < row.size(); ++i) {
            json += (i > 0 ? "," : "") + std::to_string(row[i]);
        }
        json += "]";
    }
    return json + "]";
}

// Prepares the insert once; the calibre weights' text may be given in place of the lot's own,
// to store a damaged row.
class LotRowWriter {
public:
    explicit LotRowWriter(SqliteDatabase& db)
        : insert_(db.Prepare(
              "INSERT INTO lots(lot_uid, started_at, closed_at, closing, note_record, note_number,"
              " producer_code, producer_name, remark, bin_code, work_program, work_program_name,"
              " accounting_program, accounting_program_name, calibre_grams, exit_pieces,"
              " total_grams, total_pieces, bench_waste_grams, selection_waste_grams,"
              " hourly_quintals, cost_per_kg_lire) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
              " ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)"))
    {
    }

    void Write(const ClosedLot& lot, const std::string* calibreText = nullptr)
    {
        // Lots without a uid get "uid-1", "uid-2" and so on from this writer's own count, so two
        // of them never share one.
        const std::string uid = lot.LotUid.empty() ? "uid-" + std::to_string(++count_) : lot.LotUid;
        // Given text replaces the JSON of CalibreGrams verbatim, so a test can store text the
        // history cannot parse; ExitPieces is always written from the lot.
        const std::string calibres = calibreText ? *calibreText : GridJson(lot.CalibreGrams);
        const std::string pieces = GridJson(lot.ExitPieces);
        // The chained Bind calls follow the column order of the insert, from ?1 to ?22.
        insert_.Bind(1, std::string_view(uid))
            .Bind(2, std::string_view(lot.StartedAt))
            .Bind(3, std::string_view(lot.ClosedAt))
            .Bind(4, ClosingKindText(lot.Closing))
            .Bind(5, std::int64_t{lot.NoteRecord})
            .Bind(6, std::string_view(lot.NoteNumber))
            .Bind(7, std::string_view(lot.ProducerCode))
            .Bind(8, std::string_view(lot.ProducerName))
            .Bind(9, std::string_view(lot.Remark))
            .Bind(10, std::string_view(lot.BinCode))
            .Bind(11, std::int64_t{lot.WorkProgram})
            .Bind(12, std::string_view(lot.WorkProgramName))
            .Bind(13, std::int64_t{lot.AccountingProgram})
            .Bind(14, std::string_view(lot.AccountingProgramName))
            .Bind(15, std::string_view(calibres))
            .Bind(16, std::string_view(pieces))
            .Bind(17, std::int64_t{lot.TotalGrams})
            .Bind(18, std::int64_t{lot.TotalPieces})
            .Bind(19, std::int64_t{lot.BenchWasteGrams})
            .Bind(20, std::int64_t{lot.SelectionWasteGrams})
            .Bind(21, lot.HourlyQuintals)
            .Bind(22, lot.CostPerKgLire);
        // The statement prepared in the constructor is reused by each Write, with all 22
        // parameters bound afresh.
        insert_.Run();
    }

private:
    SqliteStatement insert_;
    // Counts only the lots written without a uid.
    int count_ = 0;
};

}  // namespace ortavel::testing
