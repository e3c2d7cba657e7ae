/*
 * Reads the closed lots back out of the lot database for the history view and its hourly chart.
 * ReadHistory runs one filtered query over the closing times and turns each row into a ClosedLot
 * through ReadLot. It then sums the grams per day and per calibre. ReadLot rebuilds the weight and
 * piece grids from their JSON text with IntegerGridParser, which moves a single cursor through the
 * text. HourlyKilograms uses ParseTime to turn database times into seconds, so that each lot's
 * overlap with the hours of a day can be measured. Both entry points only read, on the connection
 * the caller passes.
 */
#include "lotdb/lot_history.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>

#include "lotdb/history_period.h"
#include "lotdb/sqlite_database.h"

namespace ortavel {

namespace {

using namespace std::chrono;

// Every column of a lot row, in ClosedLot's order.
constexpr std::string_view kLotColumns =
    "lot_uid, started_at, closed_at, closing, note_record, note_number, producer_code, "
    "producer_name, remark, bin_code, work_program, work_program_name, accounting_program, "
    "accounting_program_name, calibre_grams, exit_pieces, total_grams, total_pieces, "
    "bench_waste_grams, selection_waste_grams, hourly_quintals, cost_per_kg_lire";

// A JSON array of arrays of integers, as the lots rows keep weights and pieces. Text that is not
// one of the expected shape leaves the whole grid at zero: a damaged row still shows, without
// figures that could mislead.
template <std::size_t Rows, std::size_t Columns>
class IntegerGridParser {
public:
    using Grid = std::array<std::array<long long, Columns>, Rows>;

    explicit IntegerGridParser(std::string_view text) : text_(text) {}

    // Any step that fails discards what was already filled and gives all zeros. For example, with
    // 2 rows of 2, "[[1,2],[3,4]]" gives {{1,2},{3,4}}, while "[[1,2]]" fails where the second
    // row's ',' is expected.
    Grid Parse()
    {
        Grid grid{};
        if (!Expect('[')) {
            return {};
        }
        for (std::size_t row = 0; row < Rows; ++row) {
            if ((row > 0 && !Expect(',')) || !Expect('[')) {
                return {};
            }
            for (std::size_t column = 0; column < Columns; ++column) {
                if ((column > 0 && !Expect(',')) || !Number(grid[row][column])) {
                    return {};
                }
            }
            if (!Expect(']')) {
                return {};
            }
        }
        if (!Expect(']')) {
            return {};
        }
        SkipSpaces();
        // Spaces may trail the closing ']', but any other character after it zeroes the whole
        // grid.
        return at_ == text_.size() ? grid : Grid{};
    }

private:
    void SkipSpaces()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
            ++at_;
        }
    }

    bool Expect(char wanted)
    {
        SkipSpaces();
        if (at_ < text_.size() && text_[at_] == wanted) {
            ++at_;
            return true;
        }
        return false;
    }

    bool Number(long long& value)
    {
        SkipSpaces();
        const char* begin = text_.data() + at_;
        const char* end = text_.data() + text_.size();
        // from_chars takes an optional '-' and no '+'. A number too large for long long reports an
        // error, so it fails rather than wrapping.
        const auto [stop, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || stop == begin) {
            return false;
        }
        at_ += static_cast<std::size_t>(stop - begin);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Folds byte by byte. Multibyte UTF-8 letters therefore stay as they are, which matches SQLite's
// lower() in the query, since that also folds only ASCII.
std::string AsciiLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ColumnText(const SqliteStatement& row, int column)
{
    // A NULL column reads as "" instead of depending on what Text gives for NULL.
    return row.IsNull(column) ? std::string() : row.Text(column);
}

ClosedLot ReadLot(const SqliteStatement& row)
{
    ClosedLot lot;
    lot.LotUid = ColumnText(row, 0);
    lot.StartedAt = ColumnText(row, 1);
    lot.ClosedAt = ColumnText(row, 2);
    // A closing text that names no known kind reads as a lot closed by the operator.
    lot.Closing = ClosingKindFromText(ColumnText(row, 3)).value_or(LotClosingKind::ByOperator);
    lot.NoteRecord = static_cast<int>(row.Integer(4));
    lot.NoteNumber = ColumnText(row, 5);
    lot.ProducerCode = ColumnText(row, 6);
    lot.ProducerName = ColumnText(row, 7);
    lot.Remark = ColumnText(row, 8);
    lot.BinCode = ColumnText(row, 9);
    lot.WorkProgram = static_cast<int>(row.Integer(10));
    lot.WorkProgramName = ColumnText(row, 11);
    lot.AccountingProgram = static_cast<int>(row.Integer(12));
    lot.AccountingProgramName = ColumnText(row, 13);
    lot.CalibreGrams =
        IntegerGridParser<kLotClasses, kLotCalibres>(ColumnText(row, 14)).Parse();
    lot.ExitPieces = IntegerGridParser<kLotClasses, kLotExits>(ColumnText(row, 15)).Parse();
    lot.TotalGrams = row.Integer(16);
    lot.TotalPieces = row.Integer(17);
    lot.BenchWasteGrams = row.Integer(18);
    lot.SelectionWasteGrams = row.Integer(19);
    lot.HourlyQuintals = row.Real(20);
    lot.CostPerKgLire = row.Real(21);
    return lot;
}

// Seconds of a "YYYY-MM-DD HH:MM:SS" time; nullopt for anything else.
std::optional<sys_seconds> ParseTime(std::string_view text)
{
    // Only the exact shape with fixed separators passes. The hours, minutes and seconds then sit
    // at offsets 11, 14 and 17, two digits each.
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto day = ParseDay(text.substr(0, 10));
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* begin = text.data() + 11 + 3 * i;
        const auto [end, error] = std::from_chars(begin, begin + 2, parts[i]);
        if (error != std::errc() || end != begin + 2) {
            return std::nullopt;
        }
    }
    if (!day || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
        return std::nullopt;
    }
    return sys_seconds(*day) + hours(parts[0]) + minutes(parts[1]) + seconds(parts[2]);
}

}  // namespace

History ReadHistory(SqliteDatabase& db, const HistoryFilter& filter)
{
    // One range over the closing times' index; the filters test the rows it finds.
    SqliteStatement query = db.Prepare(
        "SELECT " + std::string(kLotColumns) +
        " FROM lots WHERE closed_at >= ?1 AND closed_at <= ?2"
        " AND (?3 = '' OR instr(lower(producer_code), ?3) > 0"
        "      OR instr(lower(producer_name), ?3) > 0)"
        " AND (?4 IS NULL OR work_program = ?4 OR accounting_program = ?4)"
        " AND (?5 = '' OR instr(lower(bin_code), ?5) > 0)"
        " ORDER BY closed_at, id");
    // The times are stored as text in this fixed form, so comparing strings is comparing times,
    // and these bounds take in both whole days.
    query.Bind(1, filter.FirstDay + " 00:00:00").Bind(2, filter.LastDay + " 23:59:59");
    // An empty filter binds '', and the "?3 = ''" test then lets every row through. Otherwise
    // instr finds the lowered text anywhere in the code or the name.
    query.Bind(3, std::string_view(AsciiLower(filter.Producer)));
    if (filter.Program) {
        query.Bind(4, static_cast<std::int64_t>(*filter.Program));
    } else {
        query.BindNull(4);
    }
    query.Bind(5, std::string_view(AsciiLower(filter.BinCode)));

    History history;
    // Every day of the period is entered first at zero, so that days without lots still appear.
    // The map's ordering then gives GramsPerDay in day order.
    std::map<std::string, long long, std::less<>> perDay;
    for (const std::string& day : DaysOf({filter.FirstDay, filter.LastDay})) {
        perDay.emplace(day, 0);
    }
    while (query.Step()) {
        ClosedLot lot = ReadLot(query);
        // A matched lot closed inside the period, so its first ten characters name a day already
        // in the map.
        perDay[lot.ClosedAt.substr(0, 10)] += lot.TotalGrams;
        // The per-calibre totals add up every class row of the lot.
        for (const auto& calibres : lot.CalibreGrams) {
            for (int calibre = 0; calibre < kLotCalibres; ++calibre) {
                history.CalibreGrams[calibre] += calibres[calibre];
            }
        }
        history.TotalGrams += lot.TotalGrams;
        history.Lots.push_back(std::move(lot));
    }
    for (const auto& [day, grams] : perDay) {
        history.GramsPerDay.push_back({day, grams});
    }
    return history;
}

std::array<double, 24> HourlyKilograms(SqliteDatabase& db, const std::string& day)
{
    std::array<double, 24> kilograms{};
    const auto first = ParseDay(day);
    // A day that does not parse gives 24 zeros without querying.
    if (!first) {
        return kilograms;
    }
    const sys_seconds dayStart(*first);
    const sys_seconds dayEnd = dayStart + days(1);
    // The lots that closed on the day or later and started before its end; an unknown start
    // ("") sorts before every time, so those lots close on the day or after and are filtered
    // below.
    SqliteStatement query = db.Prepare(
        "SELECT started_at, closed_at, total_grams FROM lots"
        " WHERE closed_at >= ?1 AND started_at <= ?2");
    query.Bind(1, day + " 00:00:00").Bind(2, day + " 23:59:59");
    while (query.Step()) {
        const auto closed = ParseTime(ColumnText(query, 1));
        if (!closed) {
            continue;
        }
        // The weight is stored in grams; for example, 12 500 becomes 12.5 kg.
        const double kg = static_cast<double>(query.Integer(2)) / 1000.0;
        const auto started = ParseTime(ColumnText(query, 0));
        // Without a usable start, or when the start is not before the close, the whole weight goes
        // to the closing hour. A close at 14:35 adds to index 14, because duration_cast truncates.
        if (!started || *started >= *closed) {
            // A close on a later day adds nothing. The query's "closed_at >= ?1" keeps the index
            // from going below zero.
            if (*closed < dayEnd) {
                kilograms[duration_cast<hours>(*closed - dayStart).count()] += kg;
            }
            continue;
        }
        // Evenly over the lot's seconds: each hour of the day takes its overlap's share.
        const double span = static_cast<double>((*closed - *started).count());
        // For example, a 10 kg lot from 09:30 to 11:30 spans 7200 s and gives 2.5, 5 and 2.5 kg to
        // hours 9, 10 and 11. A lot that runs past either edge of the day adds only its share
        // inside the day.
        for (int hour = 0; hour < 24; ++hour) {
            const sys_seconds from = std::max(*started, dayStart + hours(hour));
            const sys_seconds to = std::min(*closed, dayStart + hours(hour + 1));
            if (to > from) {
                kilograms[hour] += kg * static_cast<double>((to - from).count()) / span;
            }
        }
    }
    return kilograms;
}

}  // namespace ortavel
