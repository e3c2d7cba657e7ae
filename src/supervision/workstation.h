// Workstation: the context that owns every process-wide record of the program and offers its
// operations (start-up, exit, teardown, the timer tick and idle pass, the menu commands).
// One object per running program; tests make as many as they like.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "archive/backup.h"
#include "archive/company_files.h"
#include "archive/delivery_note.h"
#include "archive/grading_program.h"
#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "archive/work_state.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/link_clock.h"
#include "notes/company_header_model.h"
#include "notes/cost_settings.h"
#include "notes/end_of_lot.h"
#include "notes/lot_header.h"
#include "notes/lot_totals.h"
#include "notes/note_editor.h"
#include "notes/note_menus.h"
#include "notes/note_printing.h"
#include "notes/production_measure.h"
#include "platform/descriptor_wait.h"
#include "platform/single_instance.h"
#include "programs/new_program_model.h"
#include "programs/program_menus.h"
#include "programs/program_parameters.h"
#include "reports/report_printer.h"
#include "supervision/entry_gate.h"
#include "supervision/main_window_model.h"
#include "supervision/production_display.h"
#include "supervision/program_loading.h"
#include "supervision/supervision_loop.h"
#include "supervision/supervision_state.h"
#include "supervision/ui_port.h"

namespace ortavel {

struct WorkstationSetup {
    std::filesystem::path WorkingFolder;  // where every file of the installation lives
    std::filesystem::path ProgramPath;    // the executable, kept for later use
    std::filesystem::path LockFile = SingleInstanceLock::DefaultPath();
    WallClock Clock = LocalNow;
    // How the program lets the unit settle around a counter reset.
    SettleWait Settle = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    // The printer the reports go to, made once the platform settings are read; without one
    // nothing is printed.
    std::function<std::unique_ptr<ReportPrinter>(const PlatformSettings&)> MakePrinter;
};

class Workstation {
public:
    Workstation(Ui& ui, WorkstationSetup setup);
    ~Workstation();
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // How the control-unit link waits for the unit: poll() unless the windowed program hands
    // in a waiter that keeps the window alive. Set before FormShow.
    void SetDescriptorWaiter(DescriptorWaiter& waiter) { waiter_ = &waiter; }
    // The one door from the event loop into the program's logic.
    EntryGate& Gate() { return gate_; }

    // The start-up sequence, run once the main window is shown.
    void FormShow();
    // The operator's exit ("&Fine" > "&Fine").
    void FineClick();
    // The teardown, run when the main window closes by whatever means.
    void FormClose();
    // Timer1, every 100 ms.
    void Timer1Timer();
    // The idle pass of the supervision loop.
    void IdlePass();
    // A menu entry chosen by the operator; entries that are not reachable do nothing.
    void RunMenu(MenuItem item);

    // True when another workstation holds the machine: the program ends after start-up.
    bool QuitRequested() const { return quitRequested_; }

    const MainWindowModel& MainWindow() const { return mainWindow_; }
    const MachineConfig& Config() const { return config_; }
    const PlatformSettings& Platform() const { return platform_; }
    const SupervisionState& State() const { return state_; }
    const WorkstationSetup& Setup() const { return setup_; }
    ProductionDisplay& Production() { return production_; }
    // The control-unit link; null when the installation has none.
    cVX40* Link() const { return link_.get(); }

    // The settings file of the installation.
    static constexpr std::string_view kSettingsFile = "ov7.ini";

private:
    using MenuHandler = void (Workstation::*)();
    // The operation behind a menu entry; null for entries this build does not serve.
    static MenuHandler HandlerOf(MenuItem item);
    ProgramContext MakeProgramContext();
    void MenuNewProgram();
    void MenuEditProgram();
    void MenuCopyProgram();
    void MenuDeleteProgram();
    void EditRunningProgram();
    void EditProgramParameters();
    void ResetCentralina();
    void LoadWorkProgramFromMenu();
    void LoadAccountingProgramFromMenu();
    void ResumeNoteFromMenu();
    void ConnectNotes();
    void RefreshTotals();
    void ResetAccountingTotals();
    void ResetWorkTotals();
    void RestartCostMeasure();
    void EndOfLot();
    void CloseLot(bool reset);
    void ExportArchive();
    void KeepLotInWorkState();
    NoteContext MakeNoteContext();
    void NewNote();
    void EditNote();
    void DeleteNote();
    void EditLotHeader();
    void EditCompanyHeader();
    void EditCostSettings();
    std::optional<NotePrintContext> MakeNotePrintContext();
    void PrintArchivedNote();
    void PrintLotInProgress();
    void PrintProgramReport();
    BackupContext MakeBackupContext();
    void SaveSetupToFloppy();
    void RestoreSetupFromFloppy();
    void SaveArchiveToFloppy();
    void ClearArchive();
    void ConnectProgramLoading();
    void ConnectLoop();

    std::filesystem::path FileInWorkingFolder(std::string_view name) const;
    void SetPanel(int index, std::string_view text, PanelAlignment alignment);
    void Inform(MessageKind kind, std::string_view text);
    bool Ask(MessageKind kind, std::string_view text);
    void LoadSettings();
    void LoadCompanyFiles();
    void RestoreWorkState();
    void OpenControlUnitLink();
    void CloseControlUnitLink();
    void OfferLegacyImport();
    void LoadLogo();
    void ReadPreviousWorkProgram();
    void WritePreviousWorkProgram();
    void ApplyMenuGating();

    Ui& ui_;
    WorkstationSetup setup_;
    EventLog log_;
    EntryGate gate_;
    DescriptorWaiter* waiter_ = &PollWaiter();
    SteadyLinkClock linkClock_;
    std::unique_ptr<cVX40> link_;
    SingleInstanceLock instanceLock_;
    bool quitRequested_ = false;
    MachineConfig config_;
    PlatformSettings platform_;
    SupervisionState state_;
    MainWindowModel mainWindow_;
    GradingProgram program_;
    ProgramStore programStore_;
    NoteArchive noteArchive_;
    DeliveryNote note_;  // the note editor's record: whatever note it last opened
    // The lot in progress as the work state keeps it: restored at start-up, brought up to date
    // by each end of lot and, at the exit, from the accounting view. Kept apart from note_ so
    // that a note opened in the editor never becomes the lot's figures.
    DeliveryNote lotInProgress_;
    LotHeader lotHeader_;
    CompanyHeader companyHeader_;
    CostSettings costSettings_;
    NewProgramModel programEditor_;
    ProgramParametersModel programParameters_;
    ProductionTotals totals_;
    ProductionDisplay production_;
    ProgramLoading programLoading_;
    ProductionMeasure measure_;
    CostsInUse costsInUse_;
    CostSettingsModel costModel_;
    CompanyHeaderModel companyModel_;
    LotHeaderModel lotHeaderModel_;
    std::unique_ptr<ReportPrinter> printer_;
    NoteEditorModel noteEditor_;
    LotTotals lotTotals_;
    LotClosing lotClosing_;
    SupervisionLoop loop_;
};

}  // namespace ortavel
