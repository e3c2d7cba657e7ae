// The printouts and backups side of the workstation: "&Programmi" > "&Stampa", and the floppy
// copies of the installation and of the delivery-note archive.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "archive/backup.h"
#include "archive/company_files.h"
#include "platform/local_time.h"
#include "reports/report_printer.h"

namespace ortavel {

class MenuOperations;
class NewProgramModel;
class ProgramStore;
class Ui;
struct MachineConfig;
struct PlatformSettings;

// What a restore reaches of the parts built above the reports; an empty one does nothing.
struct BackupLinks {
    // Reads "ov7.ini" again, offers the import of "q83.cfg", rebuilds the unit's strings.
    std::function<void()> reloadSettings;
    std::function<void()> offerLegacyImport;
    std::function<void()> buildControlUnitConfig;
    // Asks for the unit's reset, or its re-initialisation, at the next answered poll.
    std::function<void()> resetUnit;
    std::function<void()> reinitialiseUnit;
    // The lot in progress continues an archived note, so the archive must not be cleared.
    std::function<bool()> noteContinued;
};

class ReportOperations {
public:
    // The printer is the installation's, made at start-up; without one nothing is printed.
    ReportOperations(Ui& ui, ProgramStore& store, NewProgramModel& editor,
                     const CompanyHeader& company, const MachineConfig& config,
                     const PlatformSettings& platform,
                     const std::unique_ptr<ReportPrinter>& printer, WallClock clock,
                     std::filesystem::path workingFolder);

    void SetLinks(BackupLinks links) { links_ = std::move(links); }
    void RegisterMenus(MenuOperations& menus);

private:
    BackupContext MakeBackupContext() const;
    void PrintProgram();
    void SaveSetup();
    void RestoreSetup();
    void SaveArchive();
    void ClearNotes();

    Ui& ui_;
    ProgramStore& store_;
    NewProgramModel& editor_;
    const CompanyHeader& company_;
    const MachineConfig& config_;
    const PlatformSettings& platform_;
    const std::unique_ptr<ReportPrinter>& printer_;
    WallClock clock_;
    std::filesystem::path workingFolder_;
    BackupLinks links_;
};

}  // namespace ortavel
