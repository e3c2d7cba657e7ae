// The JSON the outbox carries to the packhouse server, written in this one place: the kinds of
// row and their payloads, and the arrays the lots table keeps as JSON text.
#pragma once

#include <string>
#include <string_view>

#include "lotdb/closed_lot.h"

namespace ortavel {

// The outbox's kinds, as the sender reads them.
inline constexpr std::string_view kOutboxLot = "lot";
inline constexpr std::string_view kOutboxNote = "note";
inline constexpr std::string_view kOutboxNoteRemoved = "note_removed";
inline constexpr std::string_view kOutboxNotesCount = "notes_count";

// A record of "bolle.dat" as the mirror keeps it: its fields trimmed and in UTF-8.
struct MirroredNote {
    int Record = 0;
    int Program = 0;
    std::string NoteDate;  // "dd-mm-yy" as the note has it
    std::string NoteTime;  // "hh:mm"
    std::string NoteNumber;
    std::string ProducerCode;
    std::string ProducerName;
    std::string Remark;
    long long TotalGrams = 0;  // the twelve calibre totals
};

// The text as a JSON string, quotes included; the text is UTF-8 and stays so.
std::string JsonString(std::string_view utf8);

// [class][calibre] and [class][exit] as JSON arrays of arrays of integers.
std::string CalibreGramsJson(const ClosedLot& lot);
std::string ExitPiecesJson(const ClosedLot& lot);

// The payloads, one per kind. A lot's LotUid must be set; a measure that is not a finite
// number is written as 0, which is also what the lots table keeps.
std::string LotPayload(const ClosedLot& lot);
std::string NotePayload(const MirroredNote& note);
std::string NoteRemovedPayload(int record);
std::string NotesCountPayload(int count);

// What a measure of the lot keeps: the value, or 0 for one that is not a number.
double FiniteOrZero(double value);

}  // namespace ortavel
