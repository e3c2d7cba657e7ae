/*
 * Registers with the view registry a factory that opens an EventViewModel as an EventView on the
 * model's database.
 */
#include "lotdb/ui/event_views.h"

#include "lotdb/database_view_model.h"
#include "lotdb/ui/event_view.h"

namespace ortavel {

void RegisterEventViews(ViewRegistry& views)
{
    views.Register<EventViewModel>(
        [](EventViewModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            // Today() is read once and captured, so the view's day stays the one the model gave
            // when the view was made.
            return std::make_unique<EventView>(
                model.Database(), gate, [today = model.Today()] { return today; }, parent);
        });
}

}  // namespace ortavel
