/*
 * Keeps, per lot, the unit's count when the lot closed and the trace text handed over right after,
 * and checks a working folder against them. NewNote pushes onto three parallel vectors, so index i
 * always belongs to note i + 1; RewriteNote replaces only the final count, leaving the first count
 * that the trace was made from. Reconcile checks that "bolle.dat" holds whole records, then the
 * archive's note count, then each archived note against its final count, then each trace's single
 * data row against its first count, adding one Italian line per mismatch.
 */
#include "day_ledger.h"

#include <algorithm>
#include <sstream>

#include "archive/note_archive.h"
#include "base/text.h"

namespace ortavel::day {
namespace {

// A trace line's fields: program, code, name, number, the twelve calibres, the two rejects and
// the remark, between quotes and separated by semicolons.
constexpr std::size_t kTraceFirstCalibre = 4;
// The fourth field plus twelve calibres covers indexes 4 to 15, and the two rejects take 16 and
// 17, so the remark is field 18 and a complete row has at least 19 fields.
constexpr std::size_t kTraceRemark = 18;
constexpr std::string_view kTraceSeparator = "\";\"";

// Splits one row on the quote-semicolon-quote sequence once its outer quotes are gone, so "a";"b"
// gives a and b; an empty line still gives one empty field.
std::vector<std::string> TraceFields(std::string line)
{
    // getline splits only on '\n', so a CRLF row keeps its '\r' until here.
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    // The size check keeps a lone quote from being cut to a negative length.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        line = line.substr(1, line.size() - 2);
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (auto at = line.find(kTraceSeparator); at != std::string::npos;
         at = line.find(kTraceSeparator, start)) {
        fields.push_back(line.substr(start, at - start));
        start = at + kTraceSeparator.size();
    }
    // The text after the last separator is the final field, so the result is never empty.
    fields.push_back(line.substr(start));
    return fields;
}

// Drops the first line as the header; empty text gives no lines.
std::vector<std::string> TraceLines(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    if (!lines.empty()) {
        lines.erase(lines.begin());  // the header
    }
    return lines;
}

// Where the texts differ from the count, "" when they agree.
std::string Compare(const std::array<std::string, kNoteCalibreCount>& calibres,
                    const std::string& remark, const LotCount& count)
{
    std::ostringstream differences;
    for (std::size_t calibre = 0; calibre < calibres.size(); ++calibre) {
        // The trimmed text must equal the decimal grams exactly: " 1250 " matches 1250, "1250.0"
        // does not. Calibres are reported from 1.
        if (Trim(calibres[calibre]) != std::to_string(count.Grams[calibre])) {
            differences << " calibro " << calibre + 1 << " " << Trim(calibres[calibre])
                        << " invece di " << count.Grams[calibre];
        }
    }
    if (Trim(remark) != count.Remark) {
        differences << " note \"" << Trim(remark) << "\" invece di \"" << count.Remark << "\"";
    }
    return differences.str();
}

}  // namespace

// All three pushes happen together so first_, traces_ and final_ stay the same length.
void DayLedger::NewNote(const LotCount& count, std::string traceText)
{
    first_.push_back(count);
    traces_.push_back(std::move(traceText));
    final_.push_back(count);
}

void DayLedger::RewriteNote(int note, const LotCount& count)
{
    // at() throws for note 0 or a number past Notes(), so a rewrite must follow the NewNote of
    // that note.
    final_.at(static_cast<std::size_t>(note - 1)) = count;
}

std::vector<std::string> DayLedger::Reconcile(const std::filesystem::path& folder) const
{
    std::vector<std::string> found;
    const std::filesystem::path notes = folder / "bolle.dat";
    // A missing file counts as 0 bytes, which passes the whole-record check and is then reported
    // by the note count.
    const auto size = std::filesystem::exists(notes) ? std::filesystem::file_size(notes) : 0;
    if (size % kNoteRecordSize != 0) {
        found.push_back("bolle.dat non è fatto di record interi: " + std::to_string(size) +
                        " byte");
    }
    NoteArchive archive(folder);
    const int stored = archive.ListNotes().Count;
    if (stored != Notes()) {
        found.push_back("bolle.dat ha " + std::to_string(stored) + " bolle invece di " +
                        std::to_string(Notes()));
    }
    // Walks the ledger's notes, so notes stored beyond them show only in the count line above.
    for (int number = 1; number <= Notes(); ++number) {
        DeliveryNote note;
        if (!archive.ReadNote(number, note)) {
            found.push_back("bolla " + std::to_string(number) + " illeggibile");
            continue;
        }
        // Checked against final_, since a rewritten note must hold the latest count.
        const std::string differences = Compare(note.CalibreTotal, note.Remark, Final(number));
        if (!differences.empty()) {
            found.push_back("bolla " + std::to_string(number) + ":" + differences);
        }
    }
    // Traces are checked against first_, because each was handed over once, when its note was new.
    for (std::size_t index = 0; index < traces_.size(); ++index) {
        const std::string lot = "traccia della bolla " + std::to_string(index + 1);
        const std::vector<std::string> lines = TraceLines(traces_[index]);
        if (lines.size() != 1) {
            found.push_back(lot + ": " + std::to_string(lines.size()) + " righe invece di 1");
            continue;
        }
        const std::vector<std::string> fields = TraceFields(lines[0]);
        // A row with 18 fields or fewer lacks the remark at index 18.
        if (fields.size() <= kTraceRemark) {
            found.push_back(lot + ": riga incompleta");
            continue;
        }
        std::array<std::string, kNoteCalibreCount> calibres;
        for (std::size_t calibre = 0; calibre < calibres.size(); ++calibre) {
            calibres[calibre] = fields[kTraceFirstCalibre + calibre];
        }
        const std::string differences = Compare(calibres, fields[kTraceRemark], first_[index]);
        if (!differences.empty()) {
            found.push_back(lot + ":" + differences);
        }
    }
    return found;
}

}  // namespace ortavel::day
