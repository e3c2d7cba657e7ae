// The grading programs' side of the workstation: the program editor and the parameters view,
// and the operations of "&Programmi", "&Lavorazione" > "&Modifica P/U" and "&Installazione" >
// "&Programma".
#pragma once

#include "config/settings_service.h"
#include "programs/new_program_model.h"
#include "programs/program_menus.h"
#include "programs/program_parameters.h"

namespace ortavel {

class MenuOperations;
class ProgramStore;
class Ui;
struct MachineConfig;

// The editor follows every change of the settings (its weight width, colour pages and speed
// controls).
class ProgramOperations : private SettingsListener {
public:
    // workProgram and accountingProgram are the programs the unit holds, as the supervision
    // loop keeps them.
    ProgramOperations(Ui& ui, ProgramStore& store, NewProgramModel& editor,
                      SettingsService& settings, const int& workProgram,
                      const int& accountingProgram, ProgramParts parts);

    void RegisterMenus(MenuOperations& menus);

private:
    void SettingsChanged(const MachineConfig& config) override { editor_.ApplySettings(config); }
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
    NewProgramModel& editor_;
    ProgramParts parts_;
    ProgramParametersModel parameters_;
};

}  // namespace ortavel
