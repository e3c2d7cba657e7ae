/*
 * Builds the semicolon-separated traceability text from the delivery-note archive and writes it
 * into the traceability folder. ExportArchive reads the whole archive once and turns each whole
 * record into a line through NoteFromRecord and ExportLine. ExportLastNote counts the records from
 * the file size and reads only the last one through NoteArchive. Both check the traceability
 * folder before doing any work, then write the header and lines with ReplaceFileAtomically. Record
 * counts come from integer division by the record size, so a trailing partial record is never
 * exported.
 */
#include "archive/note_export.h"

#include <cstdint>
#include <optional>
#include <system_error>

#include "archive/note_archive.h"
#include "base/text.h"
#include "platform/files.h"

namespace ortavel {
namespace {

namespace fs = std::filesystem;
using namespace literals;

// The column names come in the order ExportLine writes its fields. Unlike the data lines, they are
// not quoted.
constexpr std::string_view kHeader =
    "codice programma; codice prod; desc. produttore;data bolla;"
    "totale 1 cal;totale 2 cal;totale 3 cal;totale 4 cal;"
    "totale 5 cal;totale 6 cal;totale 7 cal;totale 8 cal;"
    "totale 9 cal;totale 10 cal;totale 11 cal;totale 12 cal;"
    "scarto banchi;scarto selezione;note\r\n";

// Older records hold a four-digit year cut to its first two digits: "20" stands for 2004.
constexpr std::size_t kYearOffset = 6;
// Only these two characters at kYearOffset are looked at: "12-05-20" is exported as "12-05-04".
constexpr std::string_view kCutYear = "20";
constexpr std::string_view kRepairedYear = "04";

std::string ArchiveBytes(const fs::path& folder)
{
    const auto path = FindArchiveFile(folder);
    // A missing archive and an unreadable-as-missing file both give no bytes, so the export writes
    // the header alone.
    return path ? ReadFileIfExists(*path).value_or(std::string()) : std::string();
}

std::size_t RecordCount(const fs::path& folder)
{
    const auto path = FindArchiveFile(folder);
    if (!path) {
        return 0;
    }
    std::error_code error;
    // The count floors: a 400-byte archive holds 2 whole records (390 bytes), and the 10 trailing
    // bytes are ignored.
    const std::uintmax_t size = fs::file_size(*path, error);
    if (error) {
        throw FileError("Impossibile leggere il file " + path->string() + " (" + error.message() +
                        ")");
    }
    return static_cast<std::size_t>(size / kNoteRecordSize);
}

// Checked first, so that the operator reads which folder is missing rather than a failed
// temporary file.
void RequireTraceFolder(const fs::path& traceFolder)
{
    std::error_code error;
    // Any error while checking the path counts as a missing folder. It becomes a FileError rather
    // than a filesystem exception.
    if (!fs::is_directory(traceFolder, error)) {
        throw FileError("La cartella di tracciabilità "_cp + traceFolder.string() +
                        " non esiste: esportazione non eseguita");
    }
}

std::string RepairedDate(std::string date)
{
    // The length check keeps compare from being called past the end of a short date, which would
    // throw. Short dates pass through unchanged.
    if (date.size() >= kYearOffset + kCutYear.size() &&
        date.compare(kYearOffset, kCutYear.size(), kCutYear) == 0) {
        date.replace(kYearOffset, kCutYear.size(), kRepairedYear);
    }
    return date;
}

std::string_view RecordAt(std::string_view bytes, std::size_t index)
{
    // Callers pass only indexes below the whole-record count, so the view is always a full record.
    return bytes.substr(index * kNoteRecordSize, kNoteRecordSize);
}

}  // namespace

std::string ExportLine(const DeliveryNote& note)
{
    std::string line;
    line.reserve(kExportLineSize);
    const auto column = [&line](std::string_view text) {
        line.append(line.empty() ? "\"" : "\";\"").append(text);
    };
    column(note.ProgramNumber);
    column(note.ProducerCode);
    column(note.ProducerName);
    // Date and time share one column, separated by a blank.
    column(RepairedDate(note.NoteDate) + " " + note.NoteTime);
    for (const std::string& total : note.CalibreTotal) {
        column(total);
    }
    column(note.BenchReject);
    column(note.SelectionReject);
    column(note.Remark);
    return line.append("\"\r\n");
}

ExportResult ExportArchive(const fs::path& archiveFolder, const fs::path& traceFolder,
                           std::string_view fileName, DeliveryNote& note)
{
    RequireTraceFolder(traceFolder);
    const std::string bytes = ArchiveBytes(archiveFolder);
    const std::size_t count = bytes.size() / kNoteRecordSize;
    std::string text(kHeader);
    text.reserve(kHeader.size() + count * kExportLineSize);
    for (std::size_t index = 0; index < count; ++index) {
        // The caller's note is overwritten on each pass, so it ends holding the last exported
        // record. It is untouched when the archive is empty.
        note = NoteFromRecord(RecordAt(bytes, index));
        text += ExportLine(note);
    }
    ReplaceFileAtomically(traceFolder / fileName, text);
    return {static_cast<int>(count)};
}

// Only the last record is read: the archive may hold years of notes.
ExportResult ExportLastNote(const fs::path& archiveFolder, const fs::path& traceFolder,
                            std::string_view fileName, DeliveryNote& note)
{
    RequireTraceFolder(traceFolder);
    const std::size_t count = RecordCount(archiveFolder);
    std::string text(kHeader);
    // If ReadNote fails, only the header is written, but the size-based count is still returned.
    if (count > 0 && NoteArchive(archiveFolder).ReadNote(static_cast<int>(count), note)) {
        text += ExportLine(note);
    }
    ReplaceFileAtomically(traceFolder / fileName, text);
    return {static_cast<int>(count)};
}

}  // namespace ortavel
