// The "&Programmi" menu entries "&Nuovo", "&Modifica", "Co&pia", "&Cancella" and the
// "&Lavorazione" entry "&Modifica P/U": each picks a program from the shared list, shows the
// program editor and stores what the operator saves.
#pragma once

#include <optional>
#include <string_view>

namespace ortavel {

class NewProgramModel;
class ProgramStore;
class Ui;
struct ColourLimitValues;

// What the program flows reach of the parts of the program built above them.
class ProgramPorts {
public:
    // Whether a delivery note in the archive was graded with the program.
    virtual bool NoteUsesProgram(int program) const = 0;
    // A saved program is loaded in the control unit as work and/or accounting program: refresh
    // the production views concerned and download it again (program loading).
    virtual void ProgramChanged(int program, bool work, bool accounting) = 0;
    // The colour limits confirmed in the editor go to the colour unit's state (colour system).
    virtual void ColourLimitsConfirmed(const ColourLimitValues& limits) = 0;
    // The running program's feed position moves the production display's feed bar.
    virtual void FeedPositionChanged(int feedPosition) = 0;
    // The nine digits of the speed command "B" for the control unit.
    virtual void SendSpeeds(std::string_view nineDigits) = 0;
    // The weight column's caption follows a change of the totals' unit.
    virtual void WeightUnitChanged() = 0;

protected:
    ~ProgramPorts() = default;
};

// What the flows work on, made for each menu command.
struct ProgramContext {
    Ui& ui;
    ProgramStore& store;
    NewProgramModel& editor;
    int workProgram;        // loaded in the control unit; outside 1..999 when none
    int accountingProgram;  // the same for the accounting program
    ProgramPorts& ports;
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
