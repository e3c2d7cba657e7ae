// What the supervision loop reaches of the other parts of the program: program loading, the
// production display, totals, bin traceability, the colour link, the test views and the program
// editor. The loop knows none of them; the Workstation implements this port over them, and the
// compiler sees to it that every operation is there.
#pragma once

#include <string>
#include <string_view>

namespace ortavel {

class LoopPorts {
public:
    // Takes the bin codes queued by the auxiliary reader into the traceability list.
    virtual void TakeBinCodes() = 0;
    // One step of the colour link's supervision (status panel 4, automatic settings).
    virtual void ColourSupervisionStep() = 0;
    // Whether a program download is in progress.
    virtual bool TransferRunning() const = 0;
    // Sends the next line of the download in progress.
    virtual void TransferStep() = 0;
    // Feeds the open diagnostic view with what its test thread read.
    virtual void TestFeed() = 0;
    // The bin whose unload countdown has run out, 1 or more; 0 when none.
    virtual int FinishedBin() const = 0;
    // Closes the lot in progress.
    virtual void EndOfLot() = 0;
    // Timer1's share of the traceability: advances the unload countdowns on the clock.
    virtual void TraceabilityTick() = 0;
    // The unit's bin-tipper flag and trace count from the last status reply.
    virtual void ApplyBinSignals(std::string_view binFlag, std::string_view traceCount) = 0;
    // Downloads a work program into the unit.
    virtual void LoadWorkProgramIntoUnit(int program) = 0;
    // Downloads the programs of a delivery note into the unit; 0 is the temporary note.
    virtual void LoadNoteIntoUnit(int note) = 0;
    // The number of programs in the program store.
    virtual int ProgramCount() const = 0;
    // Status panel 0: the number and name of a program.
    virtual void ShowProgramName(int program) = 0;
    // Fills the work view from WorkProgram and loads that program into the program editor.
    virtual void ShowWorkProgram() = 0;
    // Fills the accounting view from AccountingProgram and loads it into the program editor.
    virtual void ShowAccountingProgram() = 0;
    // Writes the production totals of both views.
    virtual void ShowProduction() = 0;
    // Reads the totals back from the unit.
    virtual void RefreshTotals() = 0;
    // The totals that follow the grading by themselves: the next class, when they are due.
    virtual void ReadNextTotalsClass() = 0;
    // The program editor's bars by component: ScrollBar1 runs 0 to 100 and becomes the speed
    // command's first field; ScrollBar2 runs 0 to 255 like the frames' speed bar and is its
    // second field.
    virtual int EditorScrollBar1Position() const = 0;
    virtual int EditorScrollBar2Position() const = 0;
    // Puts the accounting view's speed bar at a position, 0 to 255; when that moves the bar,
    // the bar's change handling runs (the other bar, the percentages, the speed command).
    virtual void MoveSpeedBar(int position) = 0;
    // The production frames' copies of the cup number and the feed-block warning, on change.
    virtual void ShowCupNumber(const std::string& cupNumber) = 0;
    virtual void ShowFeedBlockWarning(bool visible) = 0;

protected:
    ~LoopPorts() = default;
};

}  // namespace ortavel
