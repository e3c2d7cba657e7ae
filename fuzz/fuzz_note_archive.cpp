// Takes arbitrary bytes as "bolle.dat": lists it, reads every record, asks for a program number
// and writes one note back, checking what each operation promises: the count is the whole
// records, a record written twice gives the same bytes, a written note reads back at its
// number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/note_archive.h"
#include "fuzz_support.h"
#include "platform/files.h"

using ortavel::fuzz::Check;
using ortavel::fuzz::Folder;

namespace {

int NumberFrom(std::string_view bytes, int count)
{
    const auto first = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes.front());
    return 1 + first % (count + 3);
}

// Stored numbers have no decimal point, so a second write changes nothing.
void CheckRecordIsStable(const ortavel::DeliveryNote& note)
{
    const std::string record = ortavel::NoteRecord(note);
    Check(record.size() == ortavel::kNoteRecordSize);
    Check(ortavel::NoteRecord(ortavel::NoteFromRecord(record)) == record);
}

int ReadEveryRecord(const ortavel::NoteArchive& archive, int count, ortavel::DeliveryNote& last)
{
    for (int number = 1; number <= count; ++number) {
        Check(archive.ReadNote(number, last));
        CheckRecordIsStable(last);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ortavel::ReplaceFileAtomically(Folder() / "bolle.dat", bytes);
    ortavel::NoteArchive archive(Folder());

    const ortavel::NoteList list = archive.ListNotes();
    const int count = static_cast<int>(size / ortavel::kNoteRecordSize);
    Check(list.Count == count && list.Lines.size() == static_cast<std::size_t>(count));

    ortavel::DeliveryNote note;
    note.CalibreTotal[0] = std::string(bytes.substr(0, 12));
    note.BenchReject = std::string(bytes.substr(bytes.size() / 2, 9));
    ReadEveryRecord(archive, count, note);
    archive.NoteUsesProgram(NumberFrom(bytes, count));

    const int number = NumberFrom(bytes, count);
    archive.WriteNote(number, note);
    const int written = number <= count ? number : count + 1;
    Check(archive.ListNotes().Count == (number <= count ? count : count + 1));
    ortavel::DeliveryNote reread;
    Check(archive.ReadNote(written, reread));
    Check(ortavel::NoteRecord(reread) == ortavel::NoteRecord(note));
    return 0;
}
