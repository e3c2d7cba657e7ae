// The lot in progress across a restart: "lm3.tmp" keeps the delivery note being filled, the
// note being continued and the accounting program; "dati.tmp" keeps the lot header the operator
// typed. Both are written at shut-down and read at start-up.
#pragma once

#include <filesystem>
#include <string>

#include "archive/delivery_note.h"

namespace ortavel {

// What a load of "lm3.tmp" gives back. The load changes only the fields of the lines it read,
// so a caller fills this with the values in use and keeps them for a file cut short.
struct WorkStateRestored {
    int ResumedNote = 0;                // archive record of the note being continued, 0 = none
    int PendingProgram = 0;             // the accounting program, from line 2
    int RestoredAccountingProgram = 0;  // the accounting program, from the last line
    DeliveryNote Note;                  // ProgramNumber holds line 2 as text
};

// The header of the lot in progress, as the "Dati Bolla" dialog holds it.
struct LotHeader {
    std::string Code;
    std::string Description;
    std::string Note;
    std::string Number;
};

// Replaces "lm3.tmp" in the folder with the 22 lines of the work state. Throws FileError.
void SaveWorkState(const std::filesystem::path& folder, int resumedNote, int accountingProgram,
                   const DeliveryNote& note);

// Reads "lm3.tmp": true when the whole file was read. False when it does not exist (nothing
// changed) or when a line has no end within its 200-byte chunk (the lines before it are
// applied). Throws FileError when the file exists but cannot be read.
bool LoadWorkState(const std::filesystem::path& folder, WorkStateRestored& state);

// Writes the four values to "dati.tmp", and reads them back (empty when missing). Throws
// FileError.
void SaveLotHeader(const std::filesystem::path& folder, const LotHeader& header);
LotHeader LoadLotHeader(const std::filesystem::path& folder);

}  // namespace ortavel
