// The lot in progress across a restart, and the company's own files read at start-up.
#include "archive/company_files.h"
#include "archive/work_state.h"
#include "base/formats.h"
#include "supervision/workstation.h"

namespace ortavel {

void Workstation::LoadCompanyFiles()
{
    companyHeader_ = LoadCompanyHeader(setup_.WorkingFolder);
    costSettings_ = LoadCostSettings(setup_.WorkingFolder);
    ApplyStoredCostSettings(costSettings_, costModel_, measure_, costsInUse_);
}

// "lm3.tmp" brings back the note being continued and the programs that were in the unit, so
// that the loop can reload a unit that lost them; a missing or damaged file is reported and
// the program starts with no lot open.
void Workstation::RestoreWorkState()
{
    WorkStateRestored restored;
    restored.Note = note_;
    const bool complete = LoadWorkState(setup_.WorkingFolder, restored);
    note_ = restored.Note;
    lotInProgress_ = restored.Note;
    state_.RestoredProgram = restored.PendingProgram;
    state_.RestoredAccountingProgram = restored.RestoredAccountingProgram;
    if (restored.ResumedNote >= 1) {
        state_.NoteOpen = true;
        state_.ResumedNote = restored.ResumedNote;
        production_.ShowNoteNumber(RightAlignedNumber(restored.ResumedNote, 4));
    }
    if (!complete) {
        Inform(MessageKind::Information, "Bolla temporanea non presente!");
    }
}

}  // namespace ortavel
