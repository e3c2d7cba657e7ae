// The "&Programmi" menu entries "&Nuovo", "&Modifica", "Co&pia", "&Cancella" and the
// "&Lavorazione" entry "&Modifica P/U": each picks a program from the shared list, shows the
// program editor and stores what the operator saves.
#pragma once

#include <optional>
#include <string_view>

#include "archive/note_archive.h"

namespace ortavel {

class NewProgramModel;
class ProgramStore;
class Ui;
struct ColourLimitValues;

// What a saved program sets going in the unit and the colour unit; program loading answers.
class ProgramSends {
public:
    // A saved program is loaded in the control unit as work and/or accounting program: refresh
    // the production views concerned and download it again.
    virtual void ProgramChanged(int program, bool work, bool accounting) = 0;
    // The colour limits confirmed in the editor go to the colour unit's state.
    virtual void ColourLimitsConfirmed(const ColourLimitValues& limits) = 0;
    // The nine digits of the speed command "B" for the control unit.
    virtual void SendSpeeds(std::string_view nineDigits) = 0;

protected:
    ~ProgramSends() = default;
};

// What the production frames show of the editor's changes; the production display answers.
class ProgramDisplay {
public:
    // The running program's feed position moves the frames' feed bar.
    virtual void FeedPositionChanged(int feedPosition) = 0;
    // The weight column's caption follows a change of the totals' unit.
    virtual void WeightUnitChanged() = 0;

protected:
    ~ProgramDisplay() = default;
};

// The parts the program flows reach, each through the role it answers.
struct ProgramParts {
    const ProgramUsage& usage;
    ProgramSends& sends;
    ProgramDisplay& display;
};

// What the flows work on, made for each menu command.
struct ProgramContext {
    Ui& ui;
    ProgramStore& store;
    NewProgramModel& editor;
    int workProgram;        // loaded in the control unit; outside 1..999 when none
    int accountingProgram;  // the same for the accounting program
    ProgramParts parts;
};

// The shared list with the programs read from the store now, shown with the caption; the
// chosen program's number, nullopt when none was chosen.
std::optional<int> ChooseProgram(Ui& ui, const ProgramStore& store, std::string_view caption);

void MenuNewProgram(ProgramContext& context);
void MenuEditProgram(ProgramContext& context);
void MenuCopyProgram(ProgramContext& context);
void MenuDeleteProgram(ProgramContext& context);
void EditRunningProgram(ProgramContext& context);

}  // namespace ortavel
