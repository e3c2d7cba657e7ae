/*
 * Writes closed lots and the note archive's changes into the lot database, and keeps lots in kept_
 * whenever Writable() says no connection can take them. A busy database goes through Locked(),
 * which only becomes trouble once the lock has lasted lastingLock_, and every other failure goes
 * through Trouble(). CatchUp() then reopens the database or rewrites the kept lots. A ClosingLot
 * sets holding_, so that NoteRecordWritten parks the note in held_ until RecordClosedLot takes it
 * or the hold ends and it is mirrored alone.
 */
#include "lotdb/lot_recorder.h"

#include <utility>

#include "lotdb/archive_records.h"

namespace ortavel {

namespace {

// A catch-up runs from the loop, where nobody watches a progress bar.
class UnwatchedLevelling final : public LevellingProgress {
public:
    // The levelling's progress is ignored.
    void Progress(int, int) override {}
};

}  // namespace

LotRecorder::LotRecorder(std::filesystem::path folder, LotRecorderReports& reports,
                         std::chrono::milliseconds lastingLock)
    : folder_(std::move(folder)), reports_(reports), lastingLock_(lastingLock)
{
}

LotRecorder::~LotRecorder() = default;

void LotRecorder::Start(LevellingProgress& progress)
{
    OpenAndLevel(progress);
}

// Opened afresh each time, so that a file found damaged meanwhile is moved aside and rebuilt.
void LotRecorder::OpenAndLevel(LevellingProgress& progress)
{
    try {
        // The old connection goes first. If the new one throws, db_ stays null, so Writable() is
        // false and CatchUp() tries the opening again.
        db_.reset();
        db_ = std::make_unique<LotDatabase>(folder_, kFrameBusyWait);
        reports_.LotDatabaseOpened(db_->File());
        // A problem the opening got past is only reported: inTrouble_ stays false, so the kept
        // lots are still written.
        if (!db_->Problem().empty()) {
            reports_.LotDatabaseTrouble(db_->Problem());
        }
    } catch (const LotDatabaseBusy& error) {
        Locked(error);
        return;
    } catch (const LotDatabaseError& error) {
        Trouble(error.what());
        return;
    }
    WriteKept(progress);
}

void LotRecorder::WriteKept(LevellingProgress& progress)
{
    try {
        while (!kept_.empty()) {
            // Each lot leaves kept_ only after its write succeeded. A throw leaves it and every
            // later lot in kept_, in their order.
            db_->RecordClosedLot(kept_.front().Lot, kept_.front().NoteRecordBytes);
            kept_.erase(kept_.begin());
        }
        db_->LevelWithArchive(ReadArchiveRecords(folder_), progress);
        // With lockedSince_ cleared and inTrouble_ cleared below, Writable() holds again.
        // Recovered is only reported if trouble was.
        lockedSince_.reset();
        reports_.OutboxFilled();
        if (inTrouble_) {
            inTrouble_ = false;
            reports_.LotDatabaseRecovered();
        }
    } catch (const LotDatabaseBusy& error) {
        Locked(error);
    } catch (const LotDatabaseError& error) {
        Trouble(error.what());
    } catch (const std::exception& error) {
        // The archive could not be read: the mirror waits for the next catch-up.
        Trouble(std::string("Archivio dei lotti non allineato a \"bolle.dat\": ") + error.what());
    }
}

LotRecorder::ClosingLot::ClosingLot(LotRecorder& recorder) : recorder_(recorder)
{
    recorder_.holding_ = true;
}

LotRecorder::ClosingLot::~ClosingLot()
{
    recorder_.ReleaseHeldNote();
}

void LotRecorder::RecordClosedLot(const ClosedLot& lot)
{
    std::string noteBytes;
    // The held note goes with the lot only when its record is the one the lot names. Held 7 and
    // lot 7: the bytes go into the lot's write. Held 7 and lot 3: the lot gets empty bytes and
    // note 7 is mirrored alone by ReleaseHeldNote.
    if (held_ && held_->Record == lot.NoteRecord) {
        noteBytes = std::move(held_->Bytes);
        held_.reset();
    }
    ReleaseHeldNote();
    // While earlier lots are kept, this one follows them, so that the lots stay in their order.
    if (!Writable()) {
        kept_.push_back({lot, noteBytes});
        return;
    }
    try {
        db_->RecordClosedLot(lot, noteBytes);
        reports_.OutboxFilled();
    } catch (const LotDatabaseBusy& error) {
        // Locked() always sets lockedSince_, so later lots see Writable() false and queue behind
        // this one.
        kept_.push_back({lot, noteBytes});
        Locked(error);
    } catch (const LotDatabaseError& error) {
        kept_.push_back({lot, noteBytes});
        Trouble(error.what());
    }
}

void LotRecorder::NoteRecordWritten(int record, std::string_view bytes)
{
    if (!holding_) {
        WriteNote(record, bytes);
        return;
    }
    // Only the latest note is held, and an earlier one is pushed out to be mirrored alone.
    WriteHeldNote();
    held_ = HeldNote{record, std::string(bytes)};
}

void LotRecorder::NoteRecordRemoved(int record)
{
    // The held note reaches the database before the removal, in the order the archive changed.
    WriteHeldNote();
    if (!Writable()) {
        return;  // the catch-up levels the mirror with the archive
    }
    try {
        db_->NoteRemoved(record);
        reports_.OutboxFilled();
    } catch (const LotDatabaseBusy& error) {
        Locked(error);
    } catch (const LotDatabaseError& error) {
        Trouble(error.what());
    }
}

void LotRecorder::WriteNote(int record, std::string_view bytes)
{
    if (!Writable()) {
        return;  // the catch-up levels the mirror with the archive
    }
    try {
        db_->NoteWritten(record, bytes);
        reports_.OutboxFilled();
    } catch (const LotDatabaseBusy& error) {
        Locked(error);
    } catch (const LotDatabaseError& error) {
        Trouble(error.what());
    }
}

void LotRecorder::WriteHeldNote()
{
    if (held_) {
        // held_ is cleared before the write, so a failing write leaves nothing held. The
        // catch-up's levelling restores the mirror instead.
        const HeldNote note = std::move(*held_);
        held_.reset();
        WriteNote(note.Record, note.Bytes);
    }
}

void LotRecorder::ReleaseHeldNote()
{
    holding_ = false;
    WriteHeldNote();
}

void LotRecorder::ArchiveChanged()
{
    WriteHeldNote();
    if (!Writable()) {
        return;
    }
    try {
        UnwatchedLevelling progress;
        db_->LevelWithArchive(ReadArchiveRecords(folder_), progress);
        reports_.OutboxFilled();
    } catch (const LotDatabaseBusy& error) {
        Locked(error);
    } catch (const std::exception& error) {
        // Catches LotDatabaseError and a failed read of the archive alike.
        Trouble(error.what());
    }
}

void LotRecorder::CatchUp()
{
    UnwatchedLevelling progress;
    // !db_ is the case after an opening that threw.
    if (inTrouble_ || !db_) {
        OpenAndLevel(progress);
    } else if (lockedSince_) {
        // The connection is good: only a lock kept the work out.
        WriteKept(progress);
    }
}

void LotRecorder::Locked(const LotDatabaseBusy& error)
{
    const auto now = std::chrono::steady_clock::now();
    // Set only at the first busy error, so later ones are measured from it. With lastingLock_ at 5
    // s: busy at 0 s starts the clock, busy at 3 s says nothing, busy at 6 s reports trouble.
    if (!lockedSince_) {
        lockedSince_ = now;
    }
    if (now - *lockedSince_ >= lastingLock_) {
        Trouble(error.what());
    }
}

void LotRecorder::Trouble(const std::string& text)
{
    // Reported once. WriteKept() clears inTrouble_ when the database works again.
    if (inTrouble_) {
        return;
    }
    inTrouble_ = true;
    reports_.LotDatabaseTrouble(text);
}

}  // namespace ortavel
