// Floppy copies of the installation ("ov7.ini", "programmi.lm3", the predecessor's "q83.cfg")
// and of the delivery-note archive, and the clearing of that archive. Copies are whole files
// under the same names; each target is replaced atomically, so a full or write-protected floppy
// never keeps a half-written file. A file that cannot be read or written throws FileError and
// ends the operation; the files copied before it stay copied.
#pragma once

#include <filesystem>

namespace ortavel {

class Ui;

// What a restore and the clearing of the archive reach of the program around them, one role per
// part that answers. A restore reads the settings again, then asks the unit to start afresh.

// The settings read again after a restore, as at start-up; the workstation answers.
class SettingsReload {
public:
    // Reads the installation settings again from "ov7.ini", which builds the strings the unit
    // is configured with anew, then offers the import of "q83.cfg" when it exists.
    virtual void ReloadSettings() = 0;

protected:
    ~SettingsReload() = default;
};

// The control unit asked to start afresh; the supervision loop, which keeps the unit's record,
// answers.
class UnitRestarts {
public:
    // Requests a reset of the control unit.
    virtual void ResetUnit() = 0;
    // Requests the control unit's re-initialisation with the new strings.
    virtual void ReinitialiseUnit() = 0;

protected:
    ~UnitRestarts() = default;
};

// The lot in progress; the notes answer.
class ContinuedNote {
public:
    // The lot continues a note of the archive (NoteOpen with ResumedNote 1 or more), so the
    // archive must not be cleared under it.
    virtual bool NoteContinued() const = 0;

protected:
    ~ContinuedNote() = default;
};

// Whoever follows the archive (the lot database's mirror); it answers.
class ArchiveClearing {
public:
    // The archive was deleted.
    virtual void ArchiveCleared() = 0;

protected:
    ~ArchiveClearing() = default;
};

struct BackupParts {
    SettingsReload& settings;
    UnitRestarts& unit;
    const ContinuedNote& lot;
    ArchiveClearing& archive;
};

struct BackupContext {
    Ui& ui;
    BackupParts parts;
    std::filesystem::path WorkingFolder;
    std::filesystem::path FloppyFolder;  // the folder that stands for the floppy's root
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
