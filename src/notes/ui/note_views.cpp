#include "notes/ui/note_views.h"

#include "notes/lot_header.h"
#include "notes/note_editor.h"
#include "notes/ui/lot_header_dialog.h"
#include "notes/ui/note_editor_dialog.h"

namespace ortavel {

void RegisterNoteViews(ViewRegistry& views)
{
    views.Register<NoteEditorModel>(
        [](NoteEditorModel& model, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TNewBolla>(model, parent);
        });
    views.Register<LotHeaderModel>(
        [](LotHeaderModel& model, QWidget* parent) -> std::unique_ptr<QDialog> {
            return std::make_unique<TModDati>(model, parent);
        });
}

}  // namespace ortavel
