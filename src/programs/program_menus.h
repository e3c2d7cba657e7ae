// The "&Programmi" menu entries "&Nuovo", "&Modifica", "Co&pia", "&Cancella" and the
// "&Lavorazione" entry "&Modifica P/U": each picks a program from the shared list, shows the
// program editor and stores what the operator saves.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace ortavel {

class NewProgramModel;
class ProgramStore;
class Ui;
struct ColourLimitValues;

// What the flows need from the workstation, filled by it for each menu command. The
// callbacks reach parts of the program that are built elsewhere; an empty one does nothing.
struct ProgramContext {
    Ui& ui;
    ProgramStore& store;
    NewProgramModel& editor;
    int workProgram;        // loaded in the control unit; outside 1..999 when none
    int accountingProgram;  // the same for the accounting program

    // Whether a delivery note in the archive was graded with the program (the delivery-note
    // archive). Empty: no note uses any program.
    std::function<bool(int program)> noteUsesProgram{};
    // A saved program is loaded in the control unit as work and/or accounting program: refresh
    // the production views concerned and download it again (program loading).
    std::function<void(int program, bool work, bool accounting)> programChanged{};
    // The colour limits confirmed in the editor go to the colour unit's state (colour system).
    std::function<void(const ColourLimitValues& limits)> colourLimitsConfirmed{};
    // The running program's feed speed moves the production display's feed bar.
    std::function<void(int feedPosition)> feedPositionChanged{};
    // The nine digits of the speed command "B" for the control unit.
    std::function<void(std::string_view nineDigits)> sendSpeeds{};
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
