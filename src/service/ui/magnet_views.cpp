/*
 * Registers the factory that makes a TREgolazioneMagn for a MagnetRegulationModel, passing on the
 * model's gate and parent.
 */
#include "service/ui/magnet_views.h"

#include "service/ui/magnet_regulation_dialog.h"

namespace ortavel {

void RegisterMagnetViews(ViewRegistry& views)
{
    views.Register<MagnetRegulationModel>([](MagnetRegulationModel& model, EntryGate& gate,
                                             QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TREgolazioneMagn>(model, gate, parent);
    });
}

}  // namespace ortavel
