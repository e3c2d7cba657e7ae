// The delivery-note archive "bolle.dat": DeliveryNote records of 195 bytes one after another,
// numbered from 1 by position, with no header and no key. Each operation opens the file afresh
// and closes it again; the archive keeps nothing but its folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/delivery_note.h"

namespace ortavel {

struct NoteList {
    int Count = 0;
    std::vector<std::string> Lines;  // "   n dd-mm-yy hh:mm pp number code name", raw fields
};

// Who follows the program's own changes to the archive, once each is on disk (the lot
// database's mirror). A follower never throws: the archive's change has been made.
class NoteArchiveFollower {
public:
    // Record n now holds these 195 bytes (rewritten, or appended as the last one).
    virtual void NoteRecordWritten(int record, std::string_view bytes) = 0;
    // Record n was removed and the later ones moved up.
    virtual void NoteRecordRemoved(int record) = 0;

protected:
    ~NoteArchiveFollower() = default;
};

// Whether the archive's notes were graded with a program; the note archive answers.
class ProgramUsage {
public:
    virtual bool NoteUsesProgram(int program) const = 0;

protected:
    ~ProgramUsage() = default;
};

// The archive's name is matched without regard to letter case: an existing "Bolle.dat" or
// "BOLLE.DAT" in the folder is the archive; a new one is created as "bolle.dat". File errors
// throw FileError.
class NoteArchive : public ProgramUsage {
public:
    explicit NoteArchive(std::filesystem::path folder);  // the working folder
    // The workstation's archive, whose changes the follower hears of.
    NoteArchive(std::filesystem::path folder, NoteArchiveFollower& follower);

    // One line per whole record; creates the archive empty when it is missing.
    NoteList ListNotes();

    // Fills the note from record n (a trailing partial record padded with blanks); false, with
    // the note unchanged, when there is no such record or no archive.
    bool ReadNote(int n, DeliveryNote& note) const;

    // Overwrites record n, or appends the note as the next record when there are fewer than n
    // records. Numbers below 1 address record 1. An overwrite replaces the archive atomically,
    // so that a crash leaves the record whole, old or new.
    void WriteNote(int n, const DeliveryNote& note);

    // Removes record n, moving the later records up; deletes the archive when no whole record
    // is left.
    void RemoveNoteRecord(int n);

    // Cuts off the partial record that a write cut short by a kill or a power loss may leave at
    // the end of the archive (one killed while it took back a write that failed on a full
    // disk), so that no half note is ever read back as one. Called at start-up, while no other
    // workstation can be writing; an archive that cannot be cut is left as it is.
    void CutTornRecord();

    // True when a record's program number (blanks allowed before the digits) equals program.
    bool NoteUsesProgram(int program) const override;

private:
    std::filesystem::path folder_;
    NoteArchiveFollower* follower_ = nullptr;  // none for a copy that only reads or tests
};

// The archive file of the folder, its name in any letter case; none when there is no archive.
std::optional<std::filesystem::path> FindArchiveFile(const std::filesystem::path& folder);

// The record's 195 bytes, each field cut and padded by its alignment; a quantity typed with a
// decimal point is stored in thousandths.
std::string NoteRecord(const DeliveryNote& note);

// The fields of a record, raw, blanks included; fields past the end of a short one are empty.
DeliveryNote NoteFromRecord(std::string_view record);

}  // namespace ortavel
