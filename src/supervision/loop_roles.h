// The roles the supervision loop and the downloads reach of other parts, one class per part
// that answers. Each part implements its own role, so the composition root hands the part
// itself and nothing passes through a forwarder; a part left out is a build error. The
// production frames' roles are beside the production display.
#pragma once

#include <string>
#include <string_view>

#include "operator/ui_port.h"

namespace ortavel {

struct WorkStateRestored;
struct ResumedNoteLines;

// The downloads into the unit; program loading answers.
class UnitDownloads {
public:
    // Whether a program download is in progress.
    virtual bool TransferRunning() const = 0;
    // Sends the next line of the download in progress.
    virtual void TransferStep() = 0;
    // Downloads a work program into the unit.
    virtual void LoadWorkProgramIntoUnit(int program) = 0;
    // Downloads the programs of a delivery note into the unit; 0 is the temporary note. False
    // when archived note n could not be loaded, and nothing was resumed.
    virtual bool LoadNoteIntoUnit(int note) = 0;
    // The number of programs in the program store, which a download can choose from.
    virtual int ProgramCount() const = 0;

protected:
    ~UnitDownloads() = default;
};

// The bins traced through the unload countdowns; the traceability answers.
class BinTracking {
public:
    // Takes the bin codes queued by the auxiliary reader into the traceability list.
    virtual void TakeBinCodes() = 0;
    // The unit's bin-tipper flag and trace count from the last status reply.
    virtual void ApplyBinSignals(std::string_view binFlag, std::string_view traceCount) = 0;
    // The bin whose unload countdown has run out, 1 or more; 0 when none.
    virtual int FinishedBin() const = 0;
    // Timer1's share of the traceability: advances the unload countdowns on the clock.
    virtual void TraceabilityTick() = 0;

protected:
    ~BinTracking() = default;
};

// The lot in progress as the loop keeps it going; the notes answer.
class LotAccounts {
public:
    // Closes the lot in progress because a traced bin has emptied.
    virtual void EndLotByCountdown() = 0;
    // Reads the totals back from the unit.
    virtual void RefreshTotals() = 0;
    // The totals that follow the grading by themselves: the next class, when they are due.
    virtual void ReadNextTotalsClass() = 0;

protected:
    ~LotAccounts() = default;
};

// What a resumed note brings back; the notes answer.
class NoteResumption {
public:
    // Reads the work state ("lm3.tmp") into the record, which holds the values in use.
    virtual void ReadWorkState(WorkStateRestored& state) = 0;
    // Loads archived delivery note n into the note editor; fills the staged note lines and the
    // note's program. False when the note could not be loaded (no such record, or the operator
    // gave up choosing the program it needs): then nothing is resumed.
    virtual bool ResumeNoteInEditor(int note, ResumedNoteLines& lines) = 0;
    // Puts the lot header of the note being resumed (0: the work state's) into the "Dati Bolla"
    // fields.
    virtual void FillLotHeaderFields(int note) = 0;
    // Restarts the cost measure once a note's lines are in the unit.
    virtual void RestartCostMeasure() = 0;
    // The delivery-note list as the resume shows it: its captions and one row per archived
    // note in record order.
    virtual ListSelection NoteList() = 0;
    // Keeps the "Dati Bolla" values of the resumed note as the lot header.
    virtual void KeepLotHeader() = 0;

protected:
    ~NoteResumption() = default;
};

// The colour unit's share of a pass, of a download and of an edited program; the colour system
// answers.
class ColourUnitSteps {
public:
    // One step of the colour link's supervision (status panel 4, automatic settings).
    virtual void ColourSupervisionStep() = 0;
    // Sends the editor program's colour classes to the colour unit, into a slot.
    virtual void SendColourProgram(int slot) = 0;
    // As SendColourProgram, once the unit reports itself configured: the editor's refresh of a
    // program the unit holds.
    virtual void SendColourProgramWhenConfigured(int slot) = 0;
    // A program was confirmed in the editor; the unit is told so with every program from now on.
    virtual void ProgramConfirmedInEditor() = 0;

protected:
    ~ColourUnitSteps() = default;
};

// The open diagnostic view; the weighing tests answer.
class TestFeed {
public:
    // Feeds the open diagnostic view with what its test thread read.
    virtual void Feed() = 0;

protected:
    ~TestFeed() = default;
};

}  // namespace ortavel
