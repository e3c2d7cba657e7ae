/*
 * Registers the factory that opens a HistoryViewModel as a HistoryView. The view's clock always
 * returns the day the model reported when the view was made.
 */
#include "lotdb/ui/history_views.h"

#include "lotdb/database_view_model.h"
#include "lotdb/ui/history_view.h"

namespace ortavel {

void RegisterHistoryViews(ViewRegistry& views)
{
    views.Register<HistoryViewModel>(
        [](HistoryViewModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<HistoryView>(
                model.Database(), gate, [today = model.Today()] { return today; }, parent);
        });
}

}  // namespace ortavel
