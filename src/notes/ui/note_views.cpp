/*
 * Registers one factory per model type with the view registry: a NoteEditorModel opens as
 * TNewBolla and a LotHeaderModel as TModDati. Each is built on the model, the gate and the parent
 * and handed back as a QDialog in a unique_ptr.
 */
#include "notes/ui/note_views.h"

#include "notes/lot_header.h"
#include "notes/note_editor.h"
#include "notes/ui/lot_header_dialog.h"
#include "notes/ui/note_editor_dialog.h"

namespace ortavel {

void RegisterNoteViews(ViewRegistry& views)
{
    views.Register<NoteEditorModel>(
        [](NoteEditorModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TNewBolla>(model, gate, parent);
        });
    views.Register<LotHeaderModel>(
        [](LotHeaderModel& model, EntryGate& gate, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TModDati>(model, gate, parent);
        });
}

}  // namespace ortavel
