// The operations of other parts of the program that the supervision loop calls: program
// loading, the production display, totals, bin traceability, the colour link, the test views
// and the program editor. The Workstation fills in each one as the part that offers it exists;
// until then an empty one does nothing, or gives the neutral value shown, so the loop runs
// with whatever parts are there and none of them pretends to have done its work.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ortavel {

struct LoopExtensions {
    // Takes the bin codes queued by the auxiliary reader into the traceability list.
    std::function<void()> TakeBinCodes;
    // One step of the colour link's supervision (status panel 4, automatic settings).
    std::function<void()> ColourSupervisionStep;
    // Whether a program download is in progress (neutral: false).
    std::function<bool()> TransferRunning;
    // Sends the next line of the download in progress.
    std::function<void()> TransferStep;
    // Feeds the open diagnostic view with what its test thread read.
    std::function<void()> TestFeed;
    // The bin whose unload countdown has run out, 1 or more; 0 when none (neutral: 0).
    std::function<int()> FinishedBin;
    // Closes the lot in progress.
    std::function<void()> EndOfLot;
    // Timer1's share of the traceability: advances the unload countdowns on the clock.
    std::function<void()> TraceabilityTick;
    // The unit's bin-tipper flag and trace count from the last status reply.
    std::function<void(std::string_view binFlag, std::string_view traceCount)> ApplyBinSignals;
    // Downloads a work program into the unit.
    std::function<void(int program)> LoadWorkProgramIntoUnit;
    // Downloads the programs of a delivery note into the unit; 0 is the temporary note.
    std::function<void(int note)> LoadNoteIntoUnit;
    // The number of programs in the program store (neutral: 0).
    std::function<int()> ProgramCount;
    // Status panel 0: the number and name of a program.
    std::function<void(int program)> ShowProgramName;
    // Fills the work view from WorkProgram and loads that program into the program editor.
    std::function<void()> ShowWorkProgram;
    // Fills the accounting view from AccountingProgram and loads it into the program editor.
    std::function<void()> ShowAccountingProgram;
    // Writes the production totals of both views.
    std::function<void()> ShowProduction;
    // Reads the totals back from the unit.
    std::function<void()> RefreshTotals;
    // The program editor's bars by component: ScrollBar1 runs 0 to 100 and becomes the
    // speed command's first field; ScrollBar2 runs 0 to 255 like the frames' speed bar and is
    // its second field (neutral: 0).
    std::function<int()> EditorScrollBar1Position;
    std::function<int()> EditorScrollBar2Position;
    // Puts the accounting view's speed bar at a position, 0 to 255; when that moves the bar,
    // the bar's change handling runs (the other bar, the percentages, the speed command).
    std::function<void(int position)> MoveSpeedBar;
    // The production frames' copies of the cup number and the feed-block warning, on change.
    std::function<void(const std::string& cupNumber)> ShowCupNumber;
    std::function<void(bool visible)> ShowFeedBlockWarning;
};

// Runs an extension point; an empty one does nothing.
template <typename... Parameters>
void Invoke(const std::function<void(Parameters...)>& extension,
            std::type_identity_t<Parameters>... arguments)
{
    if (extension) {
        extension(arguments...);
    }
}

// The value of an extension point; an empty one gives the neutral value.
template <typename Result>
Result ValueOf(const std::function<Result()>& extension, std::type_identity_t<Result> neutral)
{
    return extension ? extension() : neutral;
}

}  // namespace ortavel
