// Floppy copies of the installation ("ov7.ini", "programmi.lm3", the predecessor's "q83.cfg")
// and of the delivery-note archive, and the clearing of that archive. Copies are whole files
// under the same names; each target is replaced atomically, so a full or write-protected floppy
// never keeps a half-written file. A file that cannot be read or written throws FileError and
// ends the operation; the files copied before it stay copied.
#pragma once

#include <filesystem>
#include <functional>

namespace ortavel {

class Ui;

// What the backup operations need from the workstation, filled by it for each menu command.
// The callbacks are the steps that follow a restore, in the order they run; an empty one does
// nothing.
struct BackupContext {
    Ui& ui;
    std::filesystem::path WorkingFolder;
    std::filesystem::path FloppyFolder;  // the folder that stands for the floppy's root
    // The lot in progress continues a note of the archive (NoteOpen with ResumedNote 1 or
    // more), so the archive must not be cleared under it.
    bool NoteContinued = false;

    // Reads the installation settings again from "ov7.ini".
    std::function<void()> reloadSettings{};
    // Offers the import of "q83.cfg" when it exists, saves the settings and offers to delete it.
    std::function<void()> offerLegacyImport{};
    // Rebuilds the configuration (and magnet) strings sent to the control unit.
    std::function<void()> buildControlUnitConfig{};
    // Requests a reset of the control unit.
    std::function<void()> resetUnit{};
    // Requests the control unit's re-initialisation with the new strings.
    std::function<void()> reinitialiseUnit{};
};

// "&Installazione" > "&Salva su Floppy": "ov7.ini" and "programmi.lm3" to the floppy.
void SaveSetupToFloppy(const BackupContext& context);

// "&Installazione" > "&Ripristina da Floppy": "ov7.ini", "q83.cfg" and "programmi.lm3" from
// the floppy, then the settings are reloaded and the control unit configured again. The
// delivery-note archive is never restored.
void RestoreSetupFromFloppy(const BackupContext& context);

// "&Bolle" > "Salva su &Floppy": "bolle.dat" to the floppy. Without a floppy it does nothing.
void SaveArchiveToFloppy(const BackupContext& context);

// "&Bolle" > "&Azzeramento Bolle": deletes "bolle.dat" after the operator's confirmation.
void ClearArchive(const BackupContext& context);

}  // namespace ortavel
