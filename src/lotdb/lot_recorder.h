// The workstation's side of the lot database: opened at start-up and brought level with
// "bolle.dat", a row for each closed lot, the mirror following the program's changes to the
// archive. A lot never waits for the database nor fails with it: a database that cannot be
// written is reported once, its lots are kept here, and the loop's next catch-up writes them
// and levels the mirror again.
//
// It runs on the window's thread, so its connection waits a frame at most for another's write
// (the sender's, a terminal's). A file locked longer takes the same path without a word: the
// work is kept and the catch-up writes it; only a lock that lasts is reported as trouble.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/backup.h"
#include "archive/note_archive.h"
#include "lotdb/closed_lot.h"
#include "lotdb/lot_database.h"

namespace ortavel {

// What the workstation hears of the database.
class LotRecorderReports {
public:
    // The database was opened (again): a sender draining its outbox starts on this file.
    virtual void LotDatabaseOpened(const std::filesystem::path& file) = 0;
    // Something went wrong (the database cannot be written, or a damaged file was moved aside):
    // said once until the database works again.
    virtual void LotDatabaseTrouble(const std::string& text) = 0;
    // Written again after trouble, everything kept meanwhile caught up.
    virtual void LotDatabaseRecovered() = 0;
    // New rows wait in the outbox.
    virtual void OutboxFilled() = 0;

protected:
    ~LotRecorderReports() = default;
};

class LotRecorder final : public NoteArchiveFollower, public ArchiveClearing {
public:
    // As long as the window's thread used to wait for a lock before calling it a failure.
    static constexpr std::chrono::seconds kLastingLock{5};

    LotRecorder(std::filesystem::path folder, LotRecorderReports& reports,
                std::chrono::milliseconds lastingLock = kLastingLock);
    ~LotRecorder();
    LotRecorder(const LotRecorder&) = delete;
    LotRecorder& operator=(const LotRecorder&) = delete;

    // Opens the database and brings it level with the archive; the first import of an
    // existing archive reports its progress.
    void Start(LevellingProgress& progress);
    // While a lot closes, the note it archives is held here rather than mirrored at once, so
    // that the lot, its note's mirror and their outbox rows go in one transaction. The lot takes
    // the note it names; a note no lot took is mirrored when the hold ends.
    class ClosingLot {
    public:
        explicit ClosingLot(LotRecorder& recorder);
        ~ClosingLot();
        ClosingLot(const ClosingLot&) = delete;
        ClosingLot& operator=(const ClosingLot&) = delete;

    private:
        LotRecorder& recorder_;
    };

    // The lot, with the note it was archived under as this recorder heard of it (none when it
    // was not archived).
    void RecordClosedLot(const ClosedLot& lot);
    void NoteRecordWritten(int record, std::string_view bytes) override;
    void NoteRecordRemoved(int record) override;
    // The archive changed as a whole (cleared): the mirror follows.
    void ArchiveChanged();
    void ArchiveCleared() override { ArchiveChanged(); }
    // From the loop, about once a minute and every second while WaitingForLock(): a database in
    // trouble is opened afresh, the lots kept meanwhile written and the mirror levelled.
    void CatchUp();

    // The database for the history's queries; null while none could be opened.
    LotDatabase* Database() const { return db_.get(); }
    // Lots closed while the database could not be written, not yet in it.
    int KeptLots() const { return static_cast<int>(kept_.size()); }
    bool InTrouble() const { return inTrouble_; }
    // Work waits for another connection's write to end; not yet trouble.
    bool WaitingForLock() const { return lockedSince_.has_value() && !inTrouble_; }

private:
    void OpenAndLevel(LevellingProgress& progress);
    // The lots kept, then the mirror levelled with "bolle.dat": a database in trouble works
    // again.
    void WriteKept(LevellingProgress& progress);
    bool Writable() const { return db_ && !inTrouble_ && !lockedSince_; }
    void Trouble(const std::string& text);
    void Locked(const LotDatabaseBusy& error);
    void WriteNote(int record, std::string_view bytes);
    // Mirrors the note held back, if any.
    void WriteHeldNote();
    // ... and holds no more.
    void ReleaseHeldNote();

    struct HeldNote {
        int Record = 0;
        std::string Bytes;
    };

    std::filesystem::path folder_;
    LotRecorderReports& reports_;
    std::unique_ptr<LotDatabase> db_;
    struct KeptLot {
        ClosedLot Lot;
        std::string NoteRecordBytes;
    };
    std::vector<KeptLot> kept_;
    const std::chrono::milliseconds lastingLock_;
    std::optional<std::chrono::steady_clock::time_point> lockedSince_;
    bool inTrouble_ = false;
    bool holding_ = false;          // a lot is closing
    std::optional<HeldNote> held_;  // the note it archived, until the lot comes
};

}  // namespace ortavel
