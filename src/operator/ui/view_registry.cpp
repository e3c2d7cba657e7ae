/*
 * Builds the dialog registered for a view's runtime type, and forwards list choices to the dialog
 * given by SetListDialog.
 */
#include "operator/ui/view_registry.h"

#include "operator/ui/fitting.h"

namespace ortavel {

std::unique_ptr<QDialog> ViewRegistry::Create(ModalView& view, EntryGate& gate,
                                              QWidget* parent) const
{
    // typeid of a polymorphic reference names the dynamic type, so the lookup finds the model's
    // own class rather than ModalView.
    const auto found = factories_.find(std::type_index(typeid(view)));
    if (found == factories_.end()) {
        return nullptr;
    }
    std::unique_ptr<QDialog> dialog = found->second(view, gate, parent);
    // Every view's title shows whole, however narrow its fields.
    if (dialog) {
        KeepTitleWhole(*dialog);
    }
    return dialog;
}

std::optional<std::size_t> ViewRegistry::SelectFromList(ListSelection& selection,
                                                        QWidget* parent) const
{
    // With no list dialog set, no row is chosen.
    return listDialog_ ? listDialog_(selection, parent) : std::nullopt;
}

}  // namespace ortavel
