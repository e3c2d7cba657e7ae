/*
 * Registers the factories for the tare table dialog and the calibre check dialog. Each returns its
 * dialog as a std::unique_ptr<QDialog>.
 */
#include "service/ui/tare_views.h"

#include "service/ui/calibre_check_dialog.h"
#include "service/ui/tare_table_dialog.h"

namespace ortavel {

void RegisterTareViews(ViewRegistry& views)
{
    views.Register<TareTableModel>([](TareTableModel& model, EntryGate& gate, QWidget* parent) {
        return std::unique_ptr<QDialog>(std::make_unique<Ttabtara>(model, gate, parent));
    });
    views.Register<CalibreCheckModel>(
        [](CalibreCheckModel& model, EntryGate& gate, QWidget* parent) {
            return std::unique_ptr<QDialog>(std::make_unique<TContrCal>(model, gate, parent));
        });
}

}  // namespace ortavel
