// The grading programs' side of the workstation: the program editor and the parameters view,
// and the operations of "&Programmi", "&Lavorazione" > "&Modifica P/U" and "&Installazione" >
// "&Programma".
#pragma once

#include <functional>
#include <string_view>

#include "programs/new_program_model.h"
#include "programs/program_menus.h"
#include "programs/program_parameters.h"

namespace ortavel {

class MenuOperations;
class ProgramStore;
class SettingsService;
class Ui;
struct GradingProgram;
struct MachineConfig;

// What the programs reach of the parts built above them; an empty one does nothing.
struct ProgramLinks {
    // Whether a delivery note of the archive was graded with the program.
    std::function<bool(int program)> noteUsesProgram;
    // A saved program is in the unit as work and/or accounting program: download it again.
    std::function<void(int program, bool work, bool accounting)> programChanged;
    // The nine digits of the speed command "B".
    std::function<void(std::string_view nineDigits)> sendSpeeds;
    // The weight column's caption follows a change of the totals' unit.
    std::function<void()> weightUnitChanged;
    // A program's colour limits were confirmed in the editor ("&Modifica", "&Modifica P/U").
    std::function<void(const ColourLimitValues& limits)> colourLimitsConfirmed;
};

class ProgramOperations {
public:
    // workProgram and accountingProgram are the programs the unit holds, as the supervision
    // loop keeps them.
    ProgramOperations(Ui& ui, ProgramStore& store, GradingProgram& program,
                      SettingsService& settings, const int& workProgram,
                      const int& accountingProgram);

    void SetLinks(ProgramLinks links) { links_ = std::move(links); }
    void RegisterMenus(MenuOperations& menus);

    // The program editor: the program being edited, downloaded or printed.
    NewProgramModel& Editor() { return editor_; }
    const NewProgramModel& Editor() const { return editor_; }

private:
    ProgramContext MakeContext();
    void NewProgram();
    void EditProgram();
    void CopyProgram();
    void DeleteProgram();
    void EditRunningProgram();
    void EditParameters();

    Ui& ui_;
    ProgramStore& store_;
    SettingsService& settings_;
    const int& workProgram_;
    const int& accountingProgram_;
    ProgramLinks links_;
    NewProgramModel editor_;
    ProgramParametersModel parameters_;
};

}  // namespace ortavel
