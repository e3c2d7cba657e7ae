#include "service/ui/service_installation_views.h"

#include "service/ui/about_dialog.h"
#include "service/ui/installation_dialog.h"

namespace ortavel {

void RegisterServiceInstallationViews(ViewRegistry& views)
{
    views.Register<InstallationModel>(
        [](InstallationModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TInstallazione>(model, gate, parent);
        });
    // The box has only its "OK", which runs nothing of the program's.
    views.Register<AboutModel>(
        [](AboutModel& model, EntryGate&, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TAboutBox>(model, parent);
        });
}

}  // namespace ortavel
