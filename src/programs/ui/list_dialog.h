// TListaProgrammi: the shared list dialog. Every flow that chooses a program or a delivery
// note shows it with its own captions; a click or Enter on a row chooses it and closes the
// dialog at once, the arrow keys only move, and closing it any other way chooses nothing.
#pragma once

#include <QDialog>
#include <cstddef>
#include <optional>

#include "operator/ui_port.h"

class QCheckBox;
class QListWidget;
class QModelIndex;

namespace ortavel {

class TListaProgrammi : public QDialog {
public:
    explicit TListaProgrammi(const ListSelection& selection, QWidget* parent = nullptr);

    // The row chosen before the dialog closed; nullopt when none was.
    std::optional<std::size_t> ChosenRow() const { return chosen_; }
    // The "Partita" and "Scarto" check boxes as the operator left them.
    void ReadNoteOptions(ListSelection& selection) const;

private:
    void Choose(const QModelIndex& index);

    QListWidget* list_ = nullptr;
    QCheckBox* partita_ = nullptr;
    QCheckBox* scarto_ = nullptr;
    std::optional<std::size_t> chosen_;
};

// Shows a fresh dialog for this use, so the default captions come back every time, and reads
// the check boxes back into the selection.
std::optional<std::size_t> RunListDialog(ListSelection& selection, QWidget* parent);

}  // namespace ortavel
