/*
 * Hands the registry the list-dialog runner and one factory for each model type, so that a flow
 * holding a ProgramParametersModel or a NewProgramModel gets a TParProg or a TNewProgram built on
 * it; each factory call builds a new dialog and returns it owned by the caller.
 */
#include "programs/ui/program_views.h"

#include "programs/new_program_model.h"
#include "programs/program_parameters.h"
#include "programs/ui/list_dialog.h"
#include "programs/ui/new_program_dialog.h"
#include "programs/ui/program_parameters_dialog.h"

namespace ortavel {

void RegisterProgramViews(ViewRegistry& views)
{
    views.SetListDialog(RunListDialog);
    views.Register<ProgramParametersModel>([](ProgramParametersModel& model, EntryGate& gate,
                                              QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TParProg>(model, gate, parent);
    });
    views.Register<NewProgramModel>(
        [](NewProgramModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TNewProgram>(model, gate, parent);
        });
}

}  // namespace ortavel
