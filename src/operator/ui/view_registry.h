// Which Qt dialog shows which view model. Each subsystem registers its dialogs once at start;
// QtUi then opens the right one for any ModalView the core hands it, and the shared list
// dialog for SelectFromList. Each dialog gets the entry gate its widgets enter through.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "operator/ui_port.h"

namespace ortavel {

class EntryGate;

class ViewRegistry {
public:
    using ListDialog = std::function<std::optional<std::size_t>(ListSelection&, QWidget* parent)>;

    template <class Model>
    void Register(
        std::function<std::unique_ptr<QDialog>(Model&, EntryGate& gate, QWidget* parent)> make)
    {
        factories_[std::type_index(typeid(Model))] =
            [make = std::move(make)](ModalView& view, EntryGate& gate, QWidget* parent) {
                return make(static_cast<Model&>(view), gate, parent);
            };
    }
    // Shows the model in a Dialog made as Dialog(model, gate, parent).
    template <class Model, class Dialog>
    void RegisterDialog()
    {
        Register<Model>(
            [](Model& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
                return std::make_unique<Dialog>(model, gate, parent);
            });
    }
    void SetListDialog(ListDialog dialog) { listDialog_ = std::move(dialog); }

    // The dialog for the view's model; nullptr when none is registered.
    std::unique_ptr<QDialog> Create(ModalView& view, EntryGate& gate, QWidget* parent) const;
    std::optional<std::size_t> SelectFromList(ListSelection& selection, QWidget* parent) const;

private:
    using Factory = std::function<std::unique_ptr<QDialog>(ModalView&, EntryGate&, QWidget*)>;
    std::unordered_map<std::type_index, Factory> factories_;
    ListDialog listDialog_;
};

}  // namespace ortavel
