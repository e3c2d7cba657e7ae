#include "service/service_checks.h"

#include "archive/program_store.h"
#include "config/machine_config.h"
#include "operator/transfer_notice.h"
#include "supervision/production_display.h"
#include "supervision/supervision_state.h"
#include "supervision/test_screen_scope.h"
#include "supervision/unit_off.h"

namespace ortavel {

ServiceChecks::ServiceChecks(ServiceChecksContext context)
    : ui_(context.ui),
      link_(context.link),
      config_(context.config),
      state_(context.state),
      tests_(context.tests),
      store_(context.store),
      production_(context.production)
{
}

void ServiceChecks::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::AssistenzaPesoTabellaTara, [this] { tabellaTara1Click(); });
    menus.Add(MenuItem::LavorazioneControllo, [this] { Controllo1Click(); });
}

// The loop keeps its status requests off the line while the table is read, which may take
// the unit close to a minute; a failed reading has been reported by the link, and the table
// is not shown.
void ServiceChecks::tabellaTara1Click()
{
    if (RefusedWhileUnitOff(ui_, state_) || link_ == nullptr) {
        return;
    }
    bool read = false;
    {
        const TestScreenScope exchange(tests_, kOwnExchangeScreen);
        const TransferNotice transfer(ui_, kTareTransferNotice);
        read = tareTable_.Open(link_, config_.CupCount);
    }
    if (read) {
        ui_.RunModalView(tareTable_);
    }
}

void ServiceChecks::Controllo1Click()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    calibreCheck_.Open({.Link = link_,
                        .Operator = &ui_,
                        .ExitCount = config_.ExitCount,
                        .Used = WorkProgramExits(),
                        .Weights = production_.Work().PesoCal});
    ui_.RunModalView(calibreCheck_);
}

UsedExits ServiceChecks::WorkProgramExits() const
{
    GradingProgram program;
    if (state_.Unit.WorkProgram() == kNoProgram ||
        !store_.LoadProgram(state_.Unit.WorkProgram(), program)) {
        return {};
    }
    return ExitsUsedBy(program);
}

}  // namespace ortavel
