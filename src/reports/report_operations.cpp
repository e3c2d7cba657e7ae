/*
 * Connects the report and backup menu items to their commands. Each command reads the shared state
 * it was built with: the editor, store, settings and the reference to the printer pointer. It
 * builds its context afresh each time, so a command sees the settings and printer as they are when
 * it runs.
 */
#include "reports/report_operations.h"

#include <utility>

#include "archive/backup.h"
#include "config/platform_settings.h"
#include "operator/menu_operations.h"
#include "reports/report_menus.h"

namespace ortavel {

// Only references are kept for the ui, store, editor, company, config, settings and printer
// pointer. The owners must outlive this object.
ReportOperations::ReportOperations(Ui& ui, ProgramStore& store, NewProgramModel& editor,
                                   const CompanyHeader& company, const MachineConfig& config,
                                   const PlatformSettings& platform,
                                   const std::unique_ptr<ReportPrinter>& printer, WallClock clock,
                                   std::filesystem::path workingFolder, BackupParts backup)
    : ui_(ui),
      store_(store),
      editor_(editor),
      company_(company),
      config_(config),
      platform_(platform),
      printer_(printer),
      clock_(std::move(clock)),
      workingFolder_(std::move(workingFolder)),
      backup_(backup)
{
}

// The handlers capture this, so this object must outlive the menus it registers with.
void ReportOperations::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::ProgrammiStampa, [this] { PrintProgram(); });
    menus.Add(MenuItem::InstallazioneSalvaSuFloppy, [this] { SaveSetup(); });
    menus.Add(MenuItem::InstallazioneRipristinaDaFloppy, [this] { RestoreSetup(); });
    menus.Add(MenuItem::BolleSalvaSuFloppy, [this] { SaveArchive(); });
    menus.Add(MenuItem::BolleAzzeramento, [this] { ClearNotes(); });
}

void ReportOperations::PrintProgram()
{
    // The pointer is read at each command; while it holds no printer the command does nothing.
    if (!printer_) {
        return;
    }
    // The clock is copied into the context, and the context lives only for this command.
    ProgramReportContext context{ui_, store_, editor_, company_, config_, *printer_, clock_};
    PrintProgramReport(context);
}

// Made for each command: a restore changes the floppy folder with the settings.
BackupContext ReportOperations::MakeBackupContext() const
{
    // platform_ is a reference, so FloppyFolder is read when the command runs.
    return {ui_, backup_, workingFolder_, platform_.FloppyFolder};
}

void ReportOperations::SaveSetup()
{
    SaveSetupToFloppy(MakeBackupContext());
}

void ReportOperations::RestoreSetup()
{
    RestoreSetupFromFloppy(MakeBackupContext());
}

void ReportOperations::SaveArchive()
{
    SaveArchiveToFloppy(MakeBackupContext());
}

void ReportOperations::ClearNotes()
{
    ClearArchive(MakeBackupContext());
}

}  // namespace ortavel
