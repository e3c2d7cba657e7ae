#include "archive/note_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "archive/quantity_text.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/files.h"

namespace ortavel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kArchiveName = "bolle.dat";
// A removal used to copy the kept records into "Bolle.new" before replacing the archive. It now
// replaces the archive atomically, so that name only needs clearing when an interrupted
// removal of an older installation left one behind.
constexpr std::string_view kLeftoverName = "Bolle.new";
constexpr std::size_t kListNumberWidth = 4;

enum : std::size_t {
    kProgramNumberField,
    kNoteDateField,
    kNoteTimeField,
    kLotTotalField,
    kNoteNumberField,
    kProducerCodeField,
    kProducerNameField,
};

FileError ReadError(const fs::path& path, int error)
{
    return FileError("Impossibile leggere il file " + path.string() + " (" + std::strerror(error) +
                     ")");
}

FileError WriteError(const fs::path& path, int error)
{
    return FileError("Impossibile scrivere il file " + path.string() + " (" + std::strerror(error) +
                     ")");
}

// An open file that closes itself.
class Descriptor {
public:
    Descriptor(const fs::path& path, int flags) : value_(::open(path.c_str(), flags, 0644)) {}
    ~Descriptor()
    {
        if (value_ >= 0) {
            ::close(value_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool IsOpen() const { return value_ >= 0; }
    int Value() const { return value_; }

private:
    int value_;
};

// The folder's entry whose name is name in any letter case; the exact spelling wins when
// several exist, otherwise the first by name, so the choice never depends on directory order.
std::optional<fs::path> FindIgnoringCase(const fs::path& folder, std::string_view name)
{
    std::error_code error;
    if (fs::exists(folder / name, error)) {
        return folder / name;
    }
    std::optional<fs::path> found;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& candidate = entry->path();
        if (EqualsIgnoreCase(candidate.filename().string(), name) &&
            (!found || candidate.filename() < found->filename())) {
            found = candidate;
        }
    }
    return found;
}

// The field's text cut to its width, then padded on the side its alignment leaves free.
std::string AlignedField(std::string_view text, const NoteField& field)
{
    if (field.Alignment == FieldAlignment::Left) {
        return FixedWidth(text, field.Width);
    }
    return RightAligned(text.substr(0, std::min(text.size(), field.Width)), field.Width);
}

// The quantity fields follow the one rule the work-state file shares with the archive.
std::string StoredText(const std::string& text, const NoteField& field)
{
    return field.Quantity ? StoredQuantity(text) : text;
}

std::string_view RecordAt(std::string_view bytes, std::size_t index)
{
    return bytes.substr(index * kNoteRecordSize, kNoteRecordSize);
}

std::string_view FieldOf(std::string_view record, std::size_t index)
{
    const NoteField& field = kNoteLayout[index];
    if (field.Offset >= record.size()) {
        return {};
    }
    return record.substr(field.Offset, field.Width);
}

// "   n date time program number code name": the list view shows it in a fixed-pitch font.
std::string ListLine(int number, std::string_view record)
{
    std::string line = RightAlignedNumber(number, kListNumberWidth);
    for (const std::size_t field : {kNoteDateField, kNoteTimeField, kProgramNumberField,
                                    kNoteNumberField, kProducerCodeField, kProducerNameField}) {
        line.append(" ").append(FieldOf(record, field));
    }
    return line;
}

std::string ReadArchive(const fs::path& path)
{
    std::optional<std::string> bytes = ReadFileIfExists(path);
    if (!bytes) {
        throw ReadError(path, ENOENT);
    }
    return std::move(*bytes);
}

void CreateEmpty(const fs::path& path)
{
    const Descriptor file(path, O_WRONLY | O_CREAT | O_CLOEXEC);
    if (!file.IsOpen()) {
        throw WriteError(path, errno);
    }
    SyncFolder(path.parent_path());
}

off_t FileSize(const Descriptor& file, const fs::path& path)
{
    const off_t size = ::lseek(file.Value(), 0, SEEK_END);
    if (size < 0) {
        throw ReadError(path, errno);
    }
    return size;
}

// Record n begins at 195·(n − 1) when it exists; otherwise the note goes at the first record
// boundary past the whole records, so it replaces a trailing partial record rather than landing
// after it, where it would never be read back at its number.
off_t WritePosition(int n, off_t size)
{
    const auto recordSize = static_cast<off_t>(kNoteRecordSize);
    const off_t wholeRecords = size / recordSize;
    return std::min<off_t>(std::max(n - 1, 0), wholeRecords) * recordSize;
}

void RemoveFile(const fs::path& path)
{
    std::error_code error;
    if (!fs::remove(path, error) && error) {
        throw WriteError(path, error.value());
    }
    SyncFolder(path.parent_path());
}

void RemoveLeftover(const fs::path& folder)
{
    if (const auto leftover = FindIgnoringCase(folder, kLeftoverName)) {
        RemoveFile(*leftover);
    }
}

// Every whole record but record n, in their order.
std::string KeptRecords(std::string_view bytes, int n)
{
    const std::size_t count = bytes.size() / kNoteRecordSize;
    std::string kept;
    kept.reserve(count * kNoteRecordSize);
    for (std::size_t index = 0; index < count; ++index) {
        if (static_cast<long long>(index) + 1 != n) {
            kept.append(RecordAt(bytes, index));
        }
    }
    return kept;
}

}  // namespace

std::optional<fs::path> FindArchiveFile(const fs::path& folder)
{
    return FindIgnoringCase(folder, kArchiveName);
}

std::string NoteRecord(const DeliveryNote& note)
{
    std::string record;
    record.reserve(kNoteRecordSize);
    const auto texts = NoteFieldTexts(note);
    for (std::size_t index = 0; index < kNoteFieldCount; ++index) {
        const NoteField& field = kNoteLayout[index];
        record.append(AlignedField(StoredText(*texts[index], field), field));
    }
    return record;
}

DeliveryNote NoteFromRecord(std::string_view record)
{
    DeliveryNote note;
    const auto texts = NoteFieldTexts(note);
    for (std::size_t index = 0; index < kNoteFieldCount; ++index) {
        *texts[index] = FieldOf(record, index);
    }
    return note;
}

NoteArchive::NoteArchive(std::filesystem::path folder) : folder_(std::move(folder)) {}

NoteArchive::NoteArchive(std::filesystem::path folder, NoteArchiveFollower& follower)
    : folder_(std::move(folder)), follower_(&follower)
{
}

NoteList NoteArchive::ListNotes()
{
    const auto path = FindIgnoringCase(folder_, kArchiveName);
    if (!path) {
        CreateEmpty(folder_ / kArchiveName);
        return {};
    }
    const std::string bytes = ReadArchive(*path);
    NoteList list;
    list.Count = static_cast<int>(bytes.size() / kNoteRecordSize);
    list.Lines.reserve(static_cast<std::size_t>(list.Count));
    for (int number = 1; number <= list.Count; ++number) {
        list.Lines.push_back(
            ListLine(number, RecordAt(bytes, static_cast<std::size_t>(number - 1))));
    }
    return list;
}

bool NoteArchive::ReadNote(int n, DeliveryNote& note) const
{
    const auto path = FindIgnoringCase(folder_, kArchiveName);
    if (n < 1 || !path) {
        return false;
    }
    const Descriptor file(*path, O_RDONLY | O_CLOEXEC);
    if (!file.IsOpen()) {
        throw ReadError(*path, errno);
    }
    std::string record(kNoteRecordSize, ' ');
    const off_t position = static_cast<off_t>(n - 1) * static_cast<off_t>(kNoteRecordSize);
    ssize_t read = 0;
    do {
        read = ::pread(file.Value(), record.data(), record.size(), position);
    } while (read < 0 && errno == EINTR);
    if (read < 0) {
        throw ReadError(*path, errno);
    }
    if (read == 0) {
        return false;
    }
    // A short read is the trailing partial record: the missing bytes stay blank.
    note = NoteFromRecord(record);
    return true;
}

void NoteArchive::WriteNote(int n, const DeliveryNote& note)
{
    const auto found = FindIgnoringCase(folder_, kArchiveName);
    const fs::path path = found.value_or(folder_ / kArchiveName);
    const Descriptor file(path, O_RDWR | O_CREAT | O_CLOEXEC);
    if (!file.IsOpen()) {
        throw WriteError(path, errno);
    }
    const off_t size = FileSize(file, path);
    const off_t position = WritePosition(n, size);
    const std::string record = NoteRecord(note);
    if (position + static_cast<off_t>(record.size()) <= size) {
        // Written over in place, a record that straddles two blocks of the disk could be left
        // half old and half new by a power loss; a rewrite of the archive leaves it either.
        std::string bytes = ReadArchive(path);
        bytes.replace(static_cast<std::size_t>(position), record.size(), record);
        ReplaceFileAtomically(path, bytes);
    } else {
        // An append that fails part-way, on a full disk, is cut back off the archive.
        WriteAtOrRollBack(file.Value(), path, record, position);
        if (!found) {
            SyncFolder(folder_);
        }
    }
    if (follower_ != nullptr) {
        follower_->NoteRecordWritten(
            static_cast<int>(position / static_cast<off_t>(kNoteRecordSize)) + 1, record);
    }
}

void NoteArchive::RemoveNoteRecord(int n)
{
    const auto path = FindIgnoringCase(folder_, kArchiveName);
    if (!path) {
        return;
    }
    const std::string kept = KeptRecords(ReadArchive(*path), n);
    if (kept.empty()) {
        RemoveFile(*path);
    } else {
        ReplaceFileAtomically(*path, kept);
    }
    RemoveLeftover(folder_);
    if (follower_ != nullptr) {
        follower_->NoteRecordRemoved(n);
    }
}

void NoteArchive::CutTornRecord()
{
    const auto path = FindIgnoringCase(folder_, kArchiveName);
    if (!path) {
        return;
    }
    const Descriptor file(*path, O_RDWR | O_CLOEXEC);
    if (!file.IsOpen()) {
        return;
    }
    const off_t size = ::lseek(file.Value(), 0, SEEK_END);
    const off_t whole = size - size % static_cast<off_t>(kNoteRecordSize);
    if (size > whole && ::ftruncate(file.Value(), whole) == 0) {
        ::fdatasync(file.Value());
    }
}

bool NoteArchive::NoteUsesProgram(int program) const
{
    const auto path = FindIgnoringCase(folder_, kArchiveName);
    if (!path) {
        return false;
    }
    const std::string bytes = ReadArchive(*path);
    const std::size_t count = bytes.size() / kNoteRecordSize;
    for (std::size_t index = 0; index < count; ++index) {
        if (TryStrToInt(FieldOf(RecordAt(bytes, index), kProgramNumberField)) == program) {
            return true;
        }
    }
    return false;
}

}  // namespace ortavel
