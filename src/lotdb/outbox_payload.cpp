/*
 * Writes the outbox's JSON by appending text by hand. JsonObject adds key and value pairs to one
 * string: texts are escaped through JsonString, integers go through to_string, and reals go
 * through to_chars after FiniteOrZero. ArraysJson renders the per-class arrays, which LotPayload
 * inserts as raw JSON. Beyond that escaping and the finiteness check, no value is checked.
 */
#include "lotdb/outbox_payload.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ortavel {

namespace {

// A JSON object written key by key; the keys are ours and need no escaping.
class JsonObject {
public:
    JsonObject& Text(std::string_view key, std::string_view utf8)
    {
        return Raw(key, JsonString(utf8));
    }
    JsonObject& Integer(std::string_view key, long long value)
    {
        return Raw(key, std::to_string(value));
    }
    JsonObject& Real(std::string_view key, double value)
    {
        std::array<char, 32> digits{};
        // to_chars without a format writes the shortest text that reads back as the same double,
        // so 2.5 gives "2.5". A NaN or infinity, which JSON cannot hold, is made 0 first.
        const auto written =
            std::to_chars(digits.data(), digits.data() + digits.size(), FiniteOrZero(value));
        return Raw(key, std::string_view(digits.data(), written.ptr));
    }
    JsonObject& Null(std::string_view key) { return Raw(key, "null"); }
    JsonObject& Raw(std::string_view key, std::string_view json)
    {
        // A size of 1 means only "{" so far, so the first key gets no comma. After
        // Integer("record", 5) the text is {"record":5, and the next key starts with ,".
        out_ += out_.size() == 1 ? "\"" : ",\"";
        out_ += key;
        out_ += "\":";
        out_ += json;
        return *this;
    }
    std::string Close()
    {
        out_ += '}';
        // The text is moved out, so the object is not to be used after Close().
        return std::move(out_);
    }

private:
    std::string out_ = "{";
};

template <std::size_t Columns>
std::string ArraysJson(const std::array<std::array<long long, Columns>, kLotClasses>& rows)
{
    std::string out;
    out.reserve(rows.size() * Columns * 4);
    // 24 chars hold any long long, which needs at most 20 with its sign.
    std::array<char, 24> digits{};
    for (const auto& row : rows) {
        // An empty out marks the first row. Two classes of three columns give [[1,2,3],[4,5,6]].
        out += out.empty() ? "[[" : "],[";
        for (std::size_t column = 0; column < Columns; ++column) {
            if (column > 0) {
                out += ',';
            }
            const auto written =
                std::to_chars(digits.data(), digits.data() + digits.size(), row[column]);
            out.append(digits.data(), written.ptr);
        }
    }
    out += "]]";
    return out;
}

}  // namespace

std::string JsonString(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    std::array<char, 8> escaped{};
                    std::snprintf(escaped.data(), escaped.size(), "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped.data();
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string CalibreGramsJson(const ClosedLot& lot)
{
    return ArraysJson(lot.CalibreGrams);
}

std::string ExitPiecesJson(const ClosedLot& lot)
{
    return ArraysJson(lot.ExitPieces);
}

std::string LotPayload(const ClosedLot& lot)
{
    JsonObject json;
    json.Text("lot_uid", lot.LotUid);
    // An empty start becomes JSON null, which the server's nullable started_at column accepts.
    if (lot.StartedAt.empty()) {
        json.Null("started_at");
    } else {
        json.Text("started_at", lot.StartedAt);
    }
    return json.Text("closed_at", lot.ClosedAt)
        .Text("closing", ClosingKindText(lot.Closing))
        .Integer("note_record", lot.NoteRecord)
        .Text("note_number", lot.NoteNumber)
        .Text("producer_code", lot.ProducerCode)
        .Text("producer_name", lot.ProducerName)
        .Text("remark", lot.Remark)
        .Text("bin_code", lot.BinCode)
        .Integer("work_program", lot.WorkProgram)
        .Text("work_program_name", lot.WorkProgramName)
        .Integer("accounting_program", lot.AccountingProgram)
        .Text("accounting_program_name", lot.AccountingProgramName)
        .Raw("calibre_grams", CalibreGramsJson(lot))
        .Raw("exit_pieces", ExitPiecesJson(lot))
        .Integer("total_grams", lot.TotalGrams)
        .Integer("total_pieces", lot.TotalPieces)
        .Integer("bench_waste_grams", lot.BenchWasteGrams)
        .Integer("selection_waste_grams", lot.SelectionWasteGrams)
        .Real("hourly_quintals", lot.HourlyQuintals)
        .Real("cost_per_kg_lire", lot.CostPerKgLire)
        .Close();
}

std::string NotePayload(const MirroredNote& note)
{
    return JsonObject()
        .Integer("record", note.Record)
        .Integer("program", note.Program)
        .Text("note_date", note.NoteDate)
        .Text("note_time", note.NoteTime)
        .Text("note_number", note.NoteNumber)
        .Text("producer_code", note.ProducerCode)
        .Text("producer_name", note.ProducerName)
        .Text("remark", note.Remark)
        .Integer("total_grams", note.TotalGrams)
        .Close();
}

std::string NoteRemovedPayload(int record)
{
    return JsonObject().Integer("record", record).Close();
}

std::string NotesCountPayload(int count)
{
    return JsonObject().Integer("count", count).Close();
}

double FiniteOrZero(double value)
{
    // NaN and both infinities give 0.
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace ortavel
