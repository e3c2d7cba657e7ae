#include "service/magnet_regulation_operations.h"

#include <utility>

#include "base/text.h"
#include "link/event_log.h"
#include "operator/closing_steps.h"
#include "supervision/supervision_state.h"
#include "supervision/test_screen_scope.h"

namespace ortavel {

using namespace literals;

MagnetRegulation::MagnetRegulation(MagnetRegulationOperationsContext context)
    : ui_(context.ui),
      link_(context.link),
      settings_(context.settings),
      state_(context.state),
      tests_(context.tests),
      log_(context.log),
      printer_(context.printer),
      clock_(std::move(context.clock))
{
}

void MagnetRegulation::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::InstallazioneRegolazioneMagneti, [this] { REgolazionemagneti1Click(); });
}

// The view runs with the unit on or off: with it off the sliders still edit the table, they only
// send nothing.
void MagnetRegulation::REgolazionemagneti1Click()
{
    log_.WriteLog("inizio regolazione magneti\r\n");
    if (!ui_.Ask(MessageKind::Information,
                 "Attenzione in questo quadro vengono modificate proprietà dei magneti!, premere "
                 "Yes per modificarne le proprietà."_cp,
                 DefaultAnswer::Yes)) {
        return;
    }
    const TestScreenScope screen(tests_, kOwnExchangeScreen);
    // The sliders tune the table live with the unit; "Salva" commits it.
    view_.Open({.Config = &settings_.Live(),
                .Link = link_,
                .UnitOn = state_.Unit.UnitOn(),
                .Printer = printer_.get(),
                .Clock = clock_});
    const bool saved =
        RunThenClose([this] { return ui_.RunModalView(view_); }, [this] { view_.Close(); });
    if (saved) {
        settings_.Commit(SettingOrigin::MagnetRegulation);
    }
}

}  // namespace ortavel
