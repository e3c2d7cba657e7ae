// The main window's menu: which entries this build serves, and where each one goes. The
// window only forwards the operator's choice; the operations live in their subsystems.
#include "archive/backup.h"
#include "programs/program_menus.h"
#include "supervision/workstation.h"

namespace ortavel {

// Maps each entry this build serves to the member that runs it, and anything else to null.
// ApplyMenuGating uses that null to grey a leaf entry out and RunMenu refuses it, so a new entry
// needs a case here before the operator can use it.
Workstation::MenuHandler Workstation::HandlerOf(MenuItem item)
{
    switch (item) {
        case MenuItem::ProgrammiModifica:
            return &Workstation::MenuEditProgram;
        case MenuItem::ProgrammiNuovo:
            return &Workstation::MenuNewProgram;
        case MenuItem::ProgrammiCopia:
            return &Workstation::MenuCopyProgram;
        case MenuItem::ProgrammiCancella:
            return &Workstation::MenuDeleteProgram;
        case MenuItem::LavorazioneProgrammaLavoro:
            return &Workstation::LoadWorkProgramFromMenu;
        case MenuItem::LavorazioneProgrammaContabile:
            return &Workstation::LoadAccountingProgramFromMenu;
        case MenuItem::LavorazioneRiprendeBolla:
            return &Workstation::ResumeNoteFromMenu;
        case MenuItem::LavorazioneModificaPU:
            return &Workstation::EditRunningProgram;
        case MenuItem::AssistenzaPesoResetCentralina:
            return &Workstation::ResetCentralina;
        case MenuItem::LavorazioneAzzeramentoContabile:
            return &Workstation::ResetAccountingTotals;
        case MenuItem::LavorazioneAzzeramentoLavoro:
            return &Workstation::ResetWorkTotals;
        case MenuItem::LavorazioneTotali:
            return &Workstation::RefreshTotals;
        case MenuItem::LavorazioneFinePartita:
            return &Workstation::EndOfLot;
        case MenuItem::LavorazioneCosti:
            return &Workstation::RestartCostMeasure;
        case MenuItem::BolleExport:
            return &Workstation::ExportArchive;
        case MenuItem::BolleModifica:
            return &Workstation::EditNote;
        case MenuItem::BolleNuova:
            return &Workstation::NewNote;
        case MenuItem::BolleCancella:
            return &Workstation::DeleteNote;
        case MenuItem::BolleStampa:
            return &Workstation::PrintArchivedNote;
        case MenuItem::LavorazioneDati:
            return &Workstation::EditLotHeader;
        case MenuItem::LavorazioneStampa:
            return &Workstation::PrintLotInProgress;
        case MenuItem::ProgrammiStampa:
            return &Workstation::PrintProgramReport;
        case MenuItem::InstallazioneAzienda:
            return &Workstation::EditCompanyHeader;
        case MenuItem::InstallazioneCosti:
            return &Workstation::EditCostSettings;
        case MenuItem::InstallazioneSalvaSuFloppy:
            return &Workstation::SaveSetupToFloppy;
        case MenuItem::InstallazioneRipristinaDaFloppy:
            return &Workstation::RestoreSetupFromFloppy;
        case MenuItem::BolleSalvaSuFloppy:
            return &Workstation::SaveArchiveToFloppy;
        case MenuItem::BolleAzzeramento:
            return &Workstation::ClearArchive;
        case MenuItem::InstallazioneProgramma:
            return &Workstation::EditProgramParameters;
        // The menu exit takes the same path as the "&Fine" command: totals refreshed, work state
        // and lot header saved, then the window closed.
        case MenuItem::FineFine:
            return &Workstation::FineClick;
        default:
            return nullptr;
    }
}

void Workstation::RunMenu(MenuItem item)
{
    const MenuHandler handler = HandlerOf(item);
    // Both checks are needed: a served entry can still be unreachable, for example a Lavorazione
    // entry while the unit is off, and then the choice is dropped without a message.
    if (handler != nullptr && mainWindow_.Menu.Reachable(item)) {
        (this->*handler)();
    }
}

// Entries whose operation this build has are available; the loop allows the unit's menus
// while the unit answers, and the colour menu is allowed with the colour system.
void Workstation::ApplyMenuGating()
{
    MenuModel& menu = mainWindow_.Menu;
    for (const MenuItemSpec& entry : MainMenuItems()) {
        // Entries with children have no handler, so they are skipped here; otherwise every submenu
        // would be marked unavailable.
        if (!HasChildren(entry.Item)) {
            menu.SetAvailable(entry.Item, HandlerOf(entry.Item) != nullptr);
        }
    }
    // At construction and at the end of FormShow, UnitOn is false, so the Lavorazione and
    // AssistenzaPeso menus start disallowed.
    menu.SetAllowed(MenuItem::Lavorazione, state_.UnitOn);
    menu.SetAllowed(MenuItem::AssistenzaPeso, state_.UnitOn);
    menu.SetAllowed(MenuItem::AssistenzaColore, config_.ColourEnabled);
}

void Workstation::ResetCentralina()
{
    // The reset itself is carried out by the supervision loop.
    loop_.ResetCentralina();
}

// What the program flows need from the workstation. The downloads into the unit and the
// colour unit's copy of the limits join here as they are built.
ProgramContext Workstation::MakeProgramContext()
{
    ProgramContext context{ui_, programStore_, programEditor_, state_.WorkProgram,
                           state_.AccountingProgram};
    // Each call asks the note archive again, so a note added since the context was made is still
    // seen.
    context.noteUsesProgram = [this](int program) { return noteArchive_.NoteUsesProgram(program); };
    context.programChanged = [this](int program, bool work, bool accounting) {
        // The flags decide the download. If program 5 is both the work and the accounting program,
        // one combined load of 5 is made rather than two. With neither flag set, nothing is sent.
        if (work && accounting) {
            programLoading_.LoadBothProgramsIntoUnit(program);
        } else if (work) {
            programLoading_.LoadWorkProgramIntoUnit(program);
        } else if (accounting) {
            programLoading_.LoadAccountingProgramIntoUnit(program);
        }
    };
    context.sendSpeeds = [this](std::string_view nineDigits) {
        // With no link (port 0 or outside 1..15), the speeds are dropped without a message.
        if (link_) {
            link_->SendSpeeds(nineDigits);
        }
    };
    return context;
}

void Workstation::MenuNewProgram()
{
    // Each menu command builds a fresh context, so its callbacks act on the workstation's current
    // records.
    auto context = MakeProgramContext();
    ortavel::MenuNewProgram(context);
}

void Workstation::MenuEditProgram()
{
    auto context = MakeProgramContext();
    ortavel::MenuEditProgram(context);
}

void Workstation::MenuCopyProgram()
{
    auto context = MakeProgramContext();
    ortavel::MenuCopyProgram(context);
}

void Workstation::MenuDeleteProgram()
{
    auto context = MakeProgramContext();
    ortavel::MenuDeleteProgram(context);
}

void Workstation::EditRunningProgram()
{
    auto context = MakeProgramContext();
    ortavel::EditRunningProgram(context);
}

void Workstation::LoadWorkProgramFromMenu()
{
    // Loading programs and resuming a note are handled entirely by programLoading_, which also
    // owns the transfer that the loop steps through.
    programLoading_.ProgrammaLavoro();
}

void Workstation::LoadAccountingProgramFromMenu()
{
    programLoading_.ProgrammaContabile();
}

void Workstation::ResumeNoteFromMenu()
{
    programLoading_.RiprendeBolla();
}

void Workstation::EditProgramParameters()
{
    // The parameters flow receives the settings file path and a callback that redraws the weight
    // unit on the production display.
    ortavel::EditProgramParameters(ui_, config_, programParameters_,
                                   FileInWorkingFolder(kSettingsFile),
                                   [this] { production_.ShowWeightUnit(); });
}

}  // namespace ortavel

namespace ortavel {

// A restore brings new settings: they are read again and the unit is configured anew with
// them at its next poll.
BackupContext Workstation::MakeBackupContext()
{
    // The last field is true only while an archived note (number 1 or more) is being continued.
    // The temporary note, number 0, gives false.
    BackupContext context{ui_, setup_.WorkingFolder, platform_.FloppyFolder,
                          state_.NoteOpen && state_.ResumedNote >= 1};
    context.reloadSettings = [this] { LoadSettings(); };
    context.offerLegacyImport = [this] { OfferLegacyImport(); };
    // These are the same three steps FormShow runs after the legacy import, in the same order: the
    // magnet strings before the control-unit configuration, and the editor last.
    context.buildControlUnitConfig = [this] {
        BuildMagnetStrings(config_);
        BuildControlUnitConfig(config_);
        programEditor_.ApplySettings(config_);
    };
    // Both callbacks only raise flags in state_; nothing is sent to the unit from here.
    context.resetUnit = [this] { state_.SendResetCode = true; };
    context.reinitialiseUnit = [this] { state_.ReinitRequested = true; };
    return context;
}

void Workstation::SaveSetupToFloppy()
{
    // Every floppy and archive command gets its own freshly built context.
    ortavel::SaveSetupToFloppy(MakeBackupContext());
}

void Workstation::RestoreSetupFromFloppy()
{
    ortavel::RestoreSetupFromFloppy(MakeBackupContext());
}

void Workstation::SaveArchiveToFloppy()
{
    ortavel::SaveArchiveToFloppy(MakeBackupContext());
}

void Workstation::ClearArchive()
{
    ortavel::ClearArchive(MakeBackupContext());
}

}  // namespace ortavel
