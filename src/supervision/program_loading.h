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
#include "link/unit_link_handle.h"
#include "operator/event_sink.h"
#include "operator/ui_port.h"
#include "programs/program_menus.h"
#include "supervision/loop_roles.h"
#include "supervision/production_view.h"
#include "supervision/program_transfer.h"

namespace ortavel {

class EventLog;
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

// What loading reaches of the other parts, each answered by its own part.
struct ProgramLoadingParts {
    ProductionView& production;
    MachineGauges& gauges;
    NoteResumption& notes;
    ColourUnitSteps& colour;
    const EventLog& log;
};

// Without a link (an installation with no control unit) the download still runs its course,
// sending nothing, so that the workstation never waits for a download that cannot end; the
// menus refuse to start one anyway while the unit is not on.
// It answers the program flows' sends too: a saved program loaded again, its colour limits
// and the speeds.
class ProgramLoading : public UnitDownloads, public ProgramSends {
public:
    // Each download that ends, whole or given up, is an event of the sink.
    ProgramLoading(SupervisionState& state, const MachineConfig& config, NewProgramModel& editor,
                   ProgramStore& store, Ui& ui, const UnitLinkHandle& link,
                   ProgramLoadingParts parts, EventSink& events);

    void LoadWorkProgramIntoUnit(int program) override;
    void LoadAccountingProgramIntoUnit(int program);
    // Program n as both the work and the accounting program: accounting lines first, then the
    // work and exit lines, in one download (the program editor's refresh of a program loaded as
    // both).
    void LoadBothProgramsIntoUnit(int program);
    void ProgramChanged(int program, bool work, bool accounting) override;
    void ColourLimitsConfirmed(const ColourLimitValues& limits) override;
    void SendSpeeds(std::string_view nineDigits) override;
    // Downloads the programs and calibre totals of delivery note n; 0 is the temporary note.
    // False when archived note n could not be loaded, and nothing was resumed.
    bool LoadNoteIntoUnit(int note) override;

    // One line of the download in progress; the supervision loop calls it once per pass.
    void TransferStep() override;
    bool TransferRunning() const override { return transfer_.Running(); }
    int ProgramCount() const override;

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
    const UnitLinkHandle& link_;
    ProgramLoadingParts parts_;
    EventSink& events_;
    // What the download running loads, as its event will say.
    std::string loading_;
    ProgramTransfer transfer_;
    DownloadLines lines_;
    // Programs the operator chose while a download ran, in the order chosen.
    std::deque<std::function<void()>> chosenDuringTransfer_;
};

}  // namespace ortavel
