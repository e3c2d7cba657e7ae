// The lot in progress as the workstation follows it: the delivery note it continues, the
// programs to bring back into a unit that lost them, the programs whose download the operator
// gave up, and whether an end of lot is running. The lot's side owns it: the notes open,
// restore and close it, program loading records what it loads and gives up; the loop only
// forgets programs it can no longer bring back. The others read it.
#pragma once

namespace ortavel {

class LotRecord {
public:
    bool NoteOpen() const { return noteOpen_; }
    // The archived note the lot continues; 0 the temporary note, or none.
    int ResumedNote() const { return resumedNote_; }
    // The lot continues an archived note, which therefore cannot be deleted or replaced.
    bool ContinuesArchivedNote() const { return noteOpen_ && resumedNote_ >= 1; }
    // An archived note that names no program: it cannot go into the unit, so the reload rule
    // leaves it alone instead of sending empty programs at every poll. 0 none.
    int NoteWithoutProgram() const { return noteWithoutProgram_; }
    // The program numbers restored from the work state; 0 when none.
    int RestoredProgram() const { return restoredProgram_; }
    int RestoredAccountingProgram() const { return restoredAccountingProgram_; }
    // The work program in use when the workstation last ended, to go back into a unit working
    // without one; 0 none.
    int PreviousWorkProgram() const { return previousWorkProgram_; }
    // Programs whose download the operator gave up: the unit may already report one from the
    // lines it got, but it holds only part of it, so it is never followed as loaded. 0 none.
    int AbandonedWorkProgram() const { return abandonedWorkProgram_; }
    int AbandonedAccountingProgram() const { return abandonedAccountingProgram_; }
    // Start time, minutes since the stored times' epoch.
    double StartMinutes() const { return startMinutes_; }
    // An end of lot is running its steps (the note stored, printed, the counters reset). Another
    // one started meanwhile would store the same counters again, so none starts: a bin whose
    // countdown ran out meanwhile waits its turn.
    bool Closing() const { return closing_; }

    // Held by an end of lot for its steps, however they end.
    class ClosingHold {
    public:
        explicit ClosingHold(LotRecord& lot) : lot_(lot) { lot_.closing_ = true; }
        ~ClosingHold() { lot_.closing_ = false; }
        ClosingHold(const ClosingHold&) = delete;
        ClosingHold& operator=(const ClosingHold&) = delete;

    private:
        LotRecord& lot_;
    };

    // The lot continues note n (0 the temporary note); it counts as open once OpenNote says so.
    void ResumeNote(int note) { resumedNote_ = note; }
    void OpenNote() { noteOpen_ = true; }
    // The end of a lot, or a workstation starting with none.
    void CloseNote()
    {
        noteOpen_ = false;
        resumedNote_ = 0;
    }
    // Archive record n was deleted: a later note the lot continues moved up one place.
    void ArchiveRecordDeleted(int record)
    {
        if (resumedNote_ > record) {
            --resumedNote_;
        }
    }
    void MarkNoteWithoutProgram(int note) { noteWithoutProgram_ = note; }
    void ClearNoteWithoutProgram() { noteWithoutProgram_ = 0; }

    // What the work state brought back at start-up.
    void RestorePrograms(int program, int accountingProgram)
    {
        restoredProgram_ = program;
        restoredAccountingProgram_ = accountingProgram;
    }
    void ForgetRestoredProgram() { restoredProgram_ = 0; }
    void ForgetRestoredAccountingProgram() { restoredAccountingProgram_ = 0; }
    void RememberPreviousWorkProgram(int program) { previousWorkProgram_ = program; }
    void ForgetPreviousWorkProgram() { previousWorkProgram_ = 0; }

    void AbandonWorkProgram(int program) { abandonedWorkProgram_ = program; }
    void AbandonAccountingProgram(int program) { abandonedAccountingProgram_ = program; }
    // Lines of that kind go to the unit anew, so its report of them is followed again.
    void ForgetAbandonedWorkProgram() { abandonedWorkProgram_ = 0; }
    void ForgetAbandonedAccountingProgram() { abandonedAccountingProgram_ = 0; }

    void RecordStartTime(double minutes) { startMinutes_ = minutes; }

private:
    bool noteOpen_ = false;
    int resumedNote_ = 0;
    int noteWithoutProgram_ = 0;
    int restoredProgram_ = 0;
    int restoredAccountingProgram_ = 0;
    int previousWorkProgram_ = 0;
    int abandonedWorkProgram_ = 0;
    int abandonedAccountingProgram_ = 0;
    double startMinutes_ = 0;
    bool closing_ = false;
};

}  // namespace ortavel
