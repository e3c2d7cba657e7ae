// The "&Bolle" menu entries "&Nuova", "&Modifica" and "&Cancella", and the rows of the shared
// list dialog when it lists the delivery notes (also for resuming and printing a note).
#pragma once

#include <optional>

#include "archive/note_archive.h"
#include "operator/ui_port.h"
#include "platform/local_time.h"
#include "supervision/lot_record.h"

namespace ortavel {

class NoteEditorModel;
class ProgramStore;
struct MachineConfig;

// What the flows need from the workstation, filled by it for each menu command.
struct NoteContext {
    Ui& ui;
    NoteArchive& archive;
    ProgramStore& store;
    NoteEditorModel& editor;
    const MachineConfig& config;
    // The lot in progress: the archive record it continues (when noteOpen) is kept pointing at
    // the same note when an earlier record is deleted.
    LotRecord& lot;
    bool noteOpen;
    WallClock now = LocalNow;
};

// The uses of the note list, each with its own captions.
enum class NoteListUse {
    Edit,    // "Lista Bolle", also for resuming a note
    Delete,  // " Cancella Bolla "
    Print,   // " Stampa Bolla ", with the "Partita" and "Scarto" boxes shown and ticked
};

// The list dialog's captions and one row per record of the archive, in record order.
ListSelection NoteListSelection(const NoteList& notes, NoteListUse use);

// The record number (from 1) chosen from the note list shown for the use; nullopt when none
// was chosen. The selection is given back for the Print use's check boxes.
std::optional<int> ChooseNote(Ui& ui, NoteArchive& archive, NoteListUse use,
                              ListSelection* shown = nullptr);

void NewNote(NoteContext& context);
void EditNote(NoteContext& context);
void DeleteNote(NoteContext& context);

}  // namespace ortavel
