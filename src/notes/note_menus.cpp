#include "notes/note_menus.h"

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "notes/note_editor.h"

namespace ortavel {

using namespace ortavel::literals;

namespace {

constexpr std::size_t kTitleNumberWidth = 3;
constexpr std::string_view kNewNoteTitle = "Nuova Bolla N:";
constexpr std::string_view kEditNoteTitle = "Modifica Bolla N:";
constexpr std::string_view kNoteListLabel = "selezionare la bolla";

std::string Title(std::string_view title, int record)
{
    return std::string(title) + RightAlignedNumber(record, kTitleNumberWidth);
}

// The list's rows look alike whatever it is for: before a note goes, the operator sees which
// one, by its number and its producer.
bool ConfirmDeletion(Ui& ui, const NoteArchive& archive, int record)
{
    DeliveryNote note;
    archive.ReadNote(record, note);
    const std::string producer = Trim(note.ProducerName);
    std::string question = "Cancellare la bolla n. " + std::to_string(record);
    if (!producer.empty()) {
        question += " (" + producer + ")";
    }
    return ui.Ask(MessageKind::Confirmation, question + "?", DefaultAnswer::No);
}

}  // namespace

ListSelection NoteListSelection(const NoteList& notes, NoteListUse use)
{
    ListSelection selection;
    selection.FirstLabel = kNoteListLabel;
    switch (use) {
        case NoteListUse::Edit:
            selection.Caption = "Lista Bolle";
            selection.CountLabel = "Numero bolle";
            break;
        case NoteListUse::Delete:
            selection.Caption = " Cancella Bolla ";
            selection.CountLabel = "Numero Bolle";
            break;
        case NoteListUse::Print:
            selection.Caption = " Stampa Bolla ";
            selection.CountLabel = "Numero Bolle";
            selection.ShowNoteOptions = true;
            selection.Partita = true;
            selection.Scarto = true;
            break;
    }
    selection.Rows = notes.Lines;
    return selection;
}

std::optional<int> ChooseNote(Ui& ui, NoteArchive& archive, NoteListUse use, ListSelection* shown)
{
    const NoteList notes = archive.ListNotes();
    ListSelection selection = NoteListSelection(notes, use);
    const std::optional<std::size_t> row = ui.SelectFromList(selection);
    if (shown != nullptr) {
        *shown = selection;
    }
    if (!row || *row >= selection.Rows.size()) {
        return std::nullopt;
    }
    return static_cast<int>(*row) + 1;
}

void NewNote(NoteContext& context)
{
    const int record = context.archive.ListNotes().Count + 1;
    context.editor.ResetForNewNote();
    context.editor.SetTitle(Title(kNewNoteTitle, record));
    context.editor.ShowDateTime(context.now());
    context.editor.BeginEditing();
    if (context.ui.RunModalView(context.editor)) {
        context.editor.StoreEditorAsNote(record);
    }
}

// The editor opens with both recompute options asked for; each stays off when it has nothing
// to work on.
void EditNote(NoteContext& context)
{
    const std::optional<int> record = ChooseNote(context.ui, context.archive, NoteListUse::Edit);
    if (!record || !context.editor.LoadNoteIntoEditor(*record).Loaded) {
        return;
    }
    context.editor.RecalculateNoteView();
    context.editor.SetTitle(Title(kEditNoteTitle, *record));
    context.editor.SetRecalcPartita(true);
    context.editor.SetRecalcScarto(true);
    context.editor.BeginEditing();
    if (context.ui.RunModalView(context.editor)) {
        context.editor.StoreEditorAsNote(*record);
    }
}

// The note the lot in progress continues cannot be deleted: its end of lot would rewrite
// whichever note had taken its place. Deleting an earlier note moves it up by one, once the
// operator has said Yes to it.
void DeleteNote(NoteContext& context)
{
    const std::optional<int> record = ChooseNote(context.ui, context.archive, NoteListUse::Delete);
    if (!record) {
        return;
    }
    if (context.noteOpen && *record == context.lot.ResumedNote()) {
        context.ui.ShowMessage(MessageKind::Error,
                               "La bolla è quella in lavorazione; non è possibile cancellarla!"_cp);
        return;
    }
    if (!ConfirmDeletion(context.ui, context.archive, *record)) {
        return;
    }
    context.archive.RemoveNoteRecord(*record);
    context.lot.ArchiveRecordDeleted(*record);
}

}  // namespace ortavel
