// Loading grading programs and resumed delivery notes into the control unit: the download
// lines built from the program editor, the download itself one line per pass of the
// supervision loop, and the two "&Lavorazione" menu commands that start one.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/grading_program.h"
#include "archive/work_state.h"
#include "operator/event_sink.h"
#include "operator/ui_port.h"
#include "supervision/program_transfer.h"

namespace ortavel {

class MenuOperations;
class cVX40;
class NewProgramModel;
class ProgramStore;
class Ui;
struct MachineConfig;
struct SupervisionState;

// ---- Download lines ---------------------------------------------------------------------

// A weight divided by the weight multiplier: a whole number loses its remainder, a decimal text
// is taken in thousandths first, anything else gives "0". Plain decimal, no padding.
std::string DividedByMultiplier(std::string_view weight, int multiplier);

// One limit of a program line: the first three characters of the editor's text, or with a
// multiplier of 2 or more the first three characters of the quotient; always three
// characters, blanks as "0".
std::string ProgramLineLimit(std::string_view limitText, int multiplier);

// The 13 limits of class 0..3 as the editor shows them.
std::array<std::string, kLimitCount> ClassLimits(const NewProgramModel& editor, int classIndex,
                                                 int multiplier);

// "F" line of a class: program number in 2 digits + class digit + 13 limits.
std::string WorkProgramLine(const NewProgramModel& editor, const MachineConfig& config, int program,
                            int classIndex);
// "E" line of a class: the same, with the first limit raised to MinimumWeight when below it.
std::string AccountingProgramLine(const NewProgramModel& editor, const MachineConfig& config,
                                  int program, int classIndex);
// "G" line of calibre 1..12: calibre in 2 digits + 16 exits of 2 characters.
std::string ExitProgramLine(const NewProgramModel& editor, const MachineConfig& config,
                            int calibre);
// "V" line of the temporary note: "8C" + calibre in 2 digits + the total, divided by the
// multiplier when it is 2 or more, right-aligned in 8 with leading blanks.
std::string TemporaryNoteLine(int calibre, std::string_view total, int multiplier);

// ---- Loading ------------------------------------------------------------------------------

// What an archived delivery note gives to a resumed lot.
struct ResumedNoteLines {
    std::array<std::string, kCalibreLineCount> NoteLines;  // "08C" + calibre + total
    int Program = 0;  // the accounting program recorded with the note; 0 when none
};

// What loading reaches of the other parts of the program; the Workstation implements it.
class ProgramLoadingPorts {
public:
    // Reads the work state ("lm3.tmp") into the record, which holds the values in use.
    virtual void ReadWorkState(WorkStateRestored& state) = 0;
    // Loads archived delivery note n into the note editor; fills the staged note lines and the
    // note's program. False when the note could not be loaded (no such record, or the operator
    // gave up choosing the program it needs): then nothing is resumed.
    virtual bool LoadNoteIntoEditor(int note, ResumedNoteLines& lines) = 0;
    // Puts the lot header of the note being resumed (0: the work state's) into the "Dati Bolla"
    // fields.
    virtual void FillLotHeaderFields(int note) = 0;
    // Refreshes the accounting view from AccountingProgram.
    virtual void ShowAccountingProgram() = 0;
    // Status panel 0: the number and name of a program.
    virtual void ShowProgramName(int program) = 0;
    // BollaNum of both production frames.
    virtual void ShowNoteNumber(std::string_view text) = 0;
    // Sends the editor program's colour classes to the colour unit, into a slot.
    virtual void SendColourProgram(int slot) = 0;
    // The production frame on show: 1 accounting, 2 work.
    virtual int VisibleFrame() const = 0;
    // Shows production frame 1 or 2 as its label does.
    virtual void SwitchToFrame(int frame) = 0;
    // Puts the accounting view's speed bar at a position, running its change handling.
    virtual void MoveSpeedBar(int position) = 0;
    // Restarts the cost measure once a note's lines are in the unit.
    virtual void RestartCostMeasure() = 0;
    // The delivery-note list as the resume shows it: its captions and one row per archived
    // note in record order.
    virtual ListSelection NoteList() = 0;
    // Writes an entry to the event log.
    virtual void WriteLog(std::string_view entry) = 0;
    // Keeps the "Dati Bolla" values of the resumed note as the lot header.
    virtual void KeepLotHeader() = 0;

protected:
    ~ProgramLoadingPorts() = default;
};

// Without a link (an installation with no control unit) the download still runs its course,
// sending nothing, so that the workstation never waits for a download that cannot end; the
// menus refuse to start one anyway while the unit is not on.
class ProgramLoading {
public:
    // Each download that ends, whole or given up, is an event of the sink.
    ProgramLoading(SupervisionState& state, const MachineConfig& config, NewProgramModel& editor,
                   ProgramStore& store, Ui& ui, cVX40* link, ProgramLoadingPorts& ports,
                   EventSink& events);

    // The link to send on; null when the installation has none.
    void SetLink(cVX40* link) { link_ = link; }
    cVX40* Link() const { return link_; }

    void LoadWorkProgramIntoUnit(int program);
    void LoadAccountingProgramIntoUnit(int program);
    // Program n as both the work and the accounting program: accounting lines first, then the
    // work and exit lines, in one download (the program editor's refresh of a program loaded as
    // both).
    void LoadBothProgramsIntoUnit(int program);
    // Downloads the programs and calibre totals of delivery note n; 0 is the temporary note.
    // False when archived note n could not be loaded, and nothing was resumed.
    bool LoadNoteIntoUnit(int note);

    // One line of the download in progress; the supervision loop calls it once per pass.
    void TransferStep();
    bool TransferRunning() const { return transfer_.Running(); }

    // Menu "Programma &Lavoro", "&Programma Contabile" and "&Riprende Bolla".
    void RegisterMenus(MenuOperations& menus);
    void ProgrammaLavoro();
    void ProgrammaContabile();
    void RiprendeBolla();

    const ProgramTransfer& Transfer() const { return transfer_; }
    const DownloadLines& Lines() const { return lines_; }

private:
    void BuildWorkLines(int program);
    void BuildAccountingLines(int program);
    void StartTransfer(int kind, int step, int index);
    void LoadAccountingProgramForNote(int program, bool sendColour);
    void StageTemporaryNote(const WorkStateRestored& workState);
    void ShowNameOnFrame(int frame, int program);

    bool SendLine(char letter, std::string_view line);
    void AbandonTransfer(char letter);
    void WorkLinesStep();
    void ExitLinesStep();
    void EndOfProgramLinesStep();
    void AccountingLinesStep();
    void NoteLinesStep();

    void RefuseNoteWithoutProgram(int note);
    void WhenNoTransferRuns(std::function<void()> load);

    SupervisionState& state_;
    const MachineConfig& config_;
    NewProgramModel& editor_;
    ProgramStore& store_;
    Ui& ui_;
    cVX40* link_;
    ProgramLoadingPorts& ports_;
    EventSink& events_;
    // What the download running loads, as its event will say.
    std::string loading_;
    ProgramTransfer transfer_;
    DownloadLines lines_;
    // Programs the operator chose while a download ran, in the order chosen.
    std::deque<std::function<void()>> chosenDuringTransfer_;
};

}  // namespace ortavel
