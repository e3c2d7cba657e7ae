// The records of the folder's "bolle.dat" as the lot database reads them: whole, in order, and
// what each one tells, for the mirror and for the lots rebuilt from the archive.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lotdb/closed_lot.h"
#include "lotdb/outbox_payload.h"

namespace ortavel {

// Every whole 195-byte record of the archive, in order; a trailing partial record is left out,
// as the archive never reads it back as a note. None when there is no archive. Throws FileError
// when the archive cannot be read.
std::vector<std::string> ReadArchiveRecords(const std::filesystem::path& folder);

// Record n's fields for the mirror: texts trimmed and in UTF-8, quantities in grams.
MirroredNote MirroredNoteOf(int record, std::string_view bytes);

// The lot a note tells of when the database is rebuilt from the archive ("archivio"): its
// header, its program as both work and accounting program, its calibre totals in the base class,
// its wastes, closed at the note's date and time, start unknown. None when the note's date or
// time cannot be read, as a lot without a closing time has no place in the history.
std::optional<ClosedLot> ArchivedLot(std::string_view databaseId, int record,
                                     std::string_view bytes);

}  // namespace ortavel
