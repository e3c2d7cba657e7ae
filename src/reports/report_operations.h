// The printouts and backups side of the workstation: "&Programmi" > "&Stampa", and the floppy
// copies of the installation and of the delivery-note archive.
#pragma once

#include <filesystem>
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

class ReportOperations {
public:
    // The printer is the installation's, made at start-up; without one nothing is printed.
    ReportOperations(Ui& ui, ProgramStore& store, NewProgramModel& editor,
                     const CompanyHeader& company, const MachineConfig& config,
                     const PlatformSettings& platform,
                     const std::unique_ptr<ReportPrinter>& printer, WallClock clock,
                     std::filesystem::path workingFolder, BackupParts backup);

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
    BackupParts backup_;
};

}  // namespace ortavel
