// The traceability exports of the delivery-note archive: semicolon-separated text files in the
// traceability folder, one with every note ("archivio.txt", on demand) and one with the note
// just stored at the end of a lot ("traccia.txt"), which the traceability system picks up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "archive/delivery_note.h"

namespace ortavel {

// An exported line of a record read from the archive, CR LF included.
constexpr std::size_t kExportLineSize = 240;

// What an export leaves: the archive's record count as the file's size gives it. The note
// passed in holds the last record exported, and is left alone when none was.
struct ExportResult {
    int RecordCount = 0;
};

// Writes the header and one line per record of the archive in archiveFolder, in order, to
// traceFolder / fileName. A missing archive counts as one of no records. The file is written
// whole or not at all. Throws FileError, naming the folder when the traceability folder is
// missing.
ExportResult ExportArchive(const std::filesystem::path& archiveFolder,
                           const std::filesystem::path& traceFolder, std::string_view fileName,
                           DeliveryNote& note);

// The same with the archive's last record only.
ExportResult ExportLastNote(const std::filesystem::path& archiveFolder,
                            const std::filesystem::path& traceFolder, std::string_view fileName,
                            DeliveryNote& note);

// One exported line, CR LF included: every field raw and quoted, the date repaired.
std::string ExportLine(const DeliveryNote& note);

}  // namespace ortavel
