#include "operator/ui/view_registry.h"

namespace ortavel {

std::unique_ptr<QDialog> ViewRegistry::Create(ModalView& view, QWidget* parent) const
{
    const auto found = factories_.find(std::type_index(typeid(view)));
    return found == factories_.end() ? nullptr : found->second(view, parent);
}

std::optional<std::size_t> ViewRegistry::SelectFromList(ListSelection& selection,
                                                        QWidget* parent) const
{
    return listDialog_ ? listDialog_(selection, parent) : std::nullopt;
}

}  // namespace ortavel
