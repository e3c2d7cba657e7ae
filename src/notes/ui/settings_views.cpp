/*
 * Registers one factory per settings model with the view registry: a CostSettingsModel opens as
 * TImpCosti and a CompanyHeaderModel as TImpAzienda. Each is built on the model, the gate and the
 * parent and handed back as a QDialog in a unique_ptr.
 */
#include "notes/ui/settings_views.h"

#include "notes/company_header_model.h"
#include "notes/cost_settings.h"
#include "notes/ui/company_header_dialog.h"
#include "notes/ui/cost_settings_dialog.h"

namespace ortavel {

void RegisterSettingsViews(ViewRegistry& views)
{
    views.Register<CostSettingsModel>(
        [](CostSettingsModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TImpCosti>(model, gate, parent);
        });
    views.Register<CompanyHeaderModel>([](CompanyHeaderModel& model, EntryGate& gate,
                                          QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<TImpAzienda>(model, gate, parent);
    });
}

}  // namespace ortavel
