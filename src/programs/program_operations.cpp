/*
 * Connects the program flows to the menus and to the settings. The constructor registers the
 * object as a settings listener, so the editor follows each change. RegisterMenus binds six menu
 * items to members. Each of these members builds a fresh ProgramContext and hands it to the
 * matching flow, except EditParameters, which works on the kept parameters_ model.
 */
#include "programs/program_operations.h"

#include <utility>

#include "config/settings_service.h"
#include "operator/menu_operations.h"
#include "programs/program_menus.h"

namespace ortavel {

ProgramOperations::ProgramOperations(Ui& ui, ProgramStore& store, NewProgramModel& editor,
                                     SettingsService& settings, const int& workProgram,
                                     const int& accountingProgram, ProgramParts parts)
    : ui_(ui),
      store_(store),
      settings_(settings),
      workProgram_(workProgram),
      accountingProgram_(accountingProgram),
      editor_(editor),
      parts_(parts)
{
    settings_.AddListener(*this);
}

void ProgramOperations::RegisterMenus(MenuOperations& menus)
{
    // The lambdas hold this, so the object must outlive the menus that call them.
    menus.Add(MenuItem::ProgrammiModifica, [this] { EditProgram(); });
    menus.Add(MenuItem::ProgrammiNuovo, [this] { NewProgram(); });
    menus.Add(MenuItem::ProgrammiCopia, [this] { CopyProgram(); });
    menus.Add(MenuItem::ProgrammiCancella, [this] { DeleteProgram(); });
    menus.Add(MenuItem::LavorazioneModificaPU, [this] { EditRunningProgram(); });
    menus.Add(MenuItem::InstallazioneProgramma, [this] { EditParameters(); });
}

ProgramContext ProgramOperations::MakeContext()
{
    // workProgram_ and accountingProgram_ are references; the context copies their values at the
    // moment of the command.
    return {ui_, store_, editor_, workProgram_, accountingProgram_, parts_};
}

void ProgramOperations::NewProgram()
{
    auto context = MakeContext();
    MenuNewProgram(context);
}

void ProgramOperations::EditProgram()
{
    auto context = MakeContext();
    MenuEditProgram(context);
}

void ProgramOperations::CopyProgram()
{
    auto context = MakeContext();
    MenuCopyProgram(context);
}

void ProgramOperations::DeleteProgram()
{
    auto context = MakeContext();
    MenuDeleteProgram(context);
}

void ProgramOperations::EditRunningProgram()
{
    auto context = MakeContext();
    // The call is qualified because the member of the same name hides the free flow.
    ortavel::EditRunningProgram(context);
}

void ProgramOperations::EditParameters()
{
    // The callback refreshes the weight column's caption once the switches are applied.
    EditProgramParameters(ui_, settings_, parameters_,
                          [this] { parts_.display.WeightUnitChanged(); });
}

}  // namespace ortavel
