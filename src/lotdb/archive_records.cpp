/*
 * Splits the folder's archive file into whole fixed-size records and turns the bytes of one
 * record, through NoteFromRecord, into either the mirror's view of the note or a closed lot
 * rebuilt from it. ReadArchiveRecords is the only function that touches the disk. MirroredNoteOf
 * and ArchivedLot each take a record's bytes and share the helpers below: Field for texts, Grams
 * for quantities and ClosingTime for the note's date and time.
 */
#include "lotdb/archive_records.h"

#include "archive/note_archive.h"
#include "archive/quantity_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/files.h"

namespace ortavel {

namespace {

// Every text field of a record passes through here; trimming comes before the code page
// conversion.
std::string Field(const std::string& raw)
{
    return Cp1252ToUtf8(Trim(raw));
}

// A quantity field of the record in grams: the archive stores whole grams, and a field typed
// with a decimal point is read as kilograms, by the rule the archive writes it with.
long long Grams(const std::string& raw)
{
    // StoredQuantity reads the trimmed text by the archive's rule, and LeadingInteger keeps the
    // whole number it begins with.
    return LeadingInteger(StoredQuantity(Trim(raw)));
}

// Two digits from the text at position, or nullopt.
std::optional<int> TwoDigits(std::string_view text, std::size_t position)
{
    // Fewer than two characters remain from the position.
    if (position + 2 > text.size()) {
        return std::nullopt;
    }
    const char tens = text[position];
    const char units = text[position + 1];
    // Only ASCII digits count, so a blank or sign in either place makes the field unreadable.
    if (tens < '0' || tens > '9' || units < '0' || units > '9') {
        return std::nullopt;
    }
    return (tens - '0') * 10 + (units - '0');
}

// "dd-mm-yy" and "hh:mm" as "20yy-mm-dd hh:mm:00"; nullopt when either does not read.
std::optional<std::string> ClosingTime(std::string_view date, std::string_view time)
{
    // The shape is checked first (exactly 8 and 5 characters with separators in place), so the
    // two-digit reads below never run past the end.
    if (date.size() != 8 || date[2] != '-' || date[5] != '-' || time.size() != 5 ||
        time[2] != ':') {
        return std::nullopt;
    }
    const auto day = TwoDigits(date, 0);
    const auto month = TwoDigits(date, 3);
    const auto year = TwoDigits(date, 6);
    const auto hour = TwoDigits(time, 0);
    const auto minute = TwoDigits(time, 3);
    // Hour and minute need no lower bound, as TwoDigits only gives 0..99.
    if (!day || !month || !year || !hour || !minute || *day < 1 || *day > 31 || *month < 1 ||
        *month > 12 || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    // Rebuilt from the original substrings rather than the numbers: "05-03-24" and "07:30" give
    // "2024-03-05 07:30:00", with the year always taken as 20yy.
    return "20" + std::string(date.substr(6, 2)) + "-" + std::string(date.substr(3, 2)) + "-" +
           std::string(date.substr(0, 2)) + " " + std::string(time) + ":00";
}

}  // namespace

std::vector<std::string> ReadArchiveRecords(const std::filesystem::path& folder)
{
    // No archive file in the folder gives no records, and nothing is read.
    const auto path = FindArchiveFile(folder);
    if (!path) {
        return {};
    }
    // A file that is gone between finding and reading reads as empty and so yields no records.
    const std::string bytes = ReadFileIfExists(*path).value_or(std::string());
    std::vector<std::string> records;
    // Room for whole records only; a file of two and a half records reserves and stores two.
    records.reserve(bytes.size() / kNoteRecordSize);
    // The test keeps only records that end inside the bytes, so a partial tail never enters the
    // loop.
    for (std::size_t at = 0; at + kNoteRecordSize <= bytes.size(); at += kNoteRecordSize) {
        // Copies one record's bytes out of the whole file into a string of its own.
        records.emplace_back(bytes, at, kNoteRecordSize);
    }
    return records;
}

MirroredNote MirroredNoteOf(int record, std::string_view bytes)
{
    const DeliveryNote note = NoteFromRecord(bytes);
    MirroredNote mirrored;
    mirrored.Record = record;
    mirrored.Program = LeadingInteger(note.ProgramNumber);
    mirrored.NoteDate = Field(note.NoteDate);
    mirrored.NoteTime = Field(note.NoteTime);
    mirrored.NoteNumber = Field(note.NoteNumber);
    mirrored.ProducerCode = Field(note.ProducerCode);
    mirrored.ProducerName = Field(note.ProducerName);
    mirrored.Remark = Field(note.Remark);
    // TotalGrams starts at 0 and adds every calibre total, whether or not any of them reads as a
    // number.
    for (const std::string& total : note.CalibreTotal) {
        mirrored.TotalGrams += Grams(total);
    }
    return mirrored;
}

std::optional<ClosedLot> ArchivedLot(std::string_view databaseId, int record,
                                     std::string_view bytes)
{
    const DeliveryNote note = NoteFromRecord(bytes);
    // Trimmed before parsing, because ClosingTime wants exact lengths of 8 and 5 and would refuse
    // a padded field.
    auto closedAt = ClosingTime(Trim(note.NoteDate), Trim(note.NoteTime));
    if (!closedAt) {
        return std::nullopt;
    }
    ClosedLot lot;
    // The uid comes from the database id and the record number: id "A" and record 7 give
    // "archivio-A-7", the same each time that record is rebuilt.
    lot.LotUid = "archivio-" + std::string(databaseId) + "-" + std::to_string(record);
    lot.ClosedAt = std::move(*closedAt);
    lot.Closing = LotClosingKind::FromArchive;
    lot.NoteRecord = record;
    lot.NoteNumber = Field(note.NoteNumber);
    lot.ProducerCode = Field(note.ProducerCode);
    lot.ProducerName = Field(note.ProducerName);
    lot.Remark = Field(note.Remark);
    lot.WorkProgram = LeadingInteger(note.ProgramNumber);
    // The note carries one program, so it stands for both the work and the accounting program.
    lot.AccountingProgram = lot.WorkProgram;
    for (std::size_t calibre = 0; calibre < note.CalibreTotal.size(); ++calibre) {
        // Class 0 is the base class; the archive holds no colour classes, so classes 1..3 stay at
        // their zero start.
        lot.CalibreGrams[0][calibre] = Grams(note.CalibreTotal[calibre]);
        lot.TotalGrams += lot.CalibreGrams[0][calibre];
    }
    // StartedAt, BinCode, pieces, program names and the production measures keep their defaults,
    // because the note does not give them.
    lot.BenchWasteGrams = Grams(note.BenchReject);
    lot.SelectionWasteGrams = Grams(note.SelectionReject);
    return lot;
}

}  // namespace ortavel
