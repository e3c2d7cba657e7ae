// Workstation: the composition root. It owns the records every part shares (the settings
// service, the supervision state, the program in use, the stores, the company header) and one
// object per subsystem, built in the order they depend on each other, each handed the parts it
// reaches through the roles they answer. Three members take the running program's jobs: the
// unit connection (the serial side), the operator session (who is logged in, every menu choice)
// and the machine watch (the timer's dispatch, the conditions and their alarms). What stays
// here is building the parts, start-up, the exit and the teardown. One object per running
// program; tests make as many as they like.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/company_files.h"
#include "archive/grading_program.h"
#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "colour/colore4l.h"
#include "colour/colour_system.h"
#include "colour/colour_views.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "config/settings_service.h"
#include "diagnostics/weighing_tests.h"
#include "link/event_log.h"
#include "lotdb/event_journal.h"
#include "notes/note_operations.h"
#include "operator/entry_gate.h"
#include "operator/menu_operations.h"
#include "operator/panel_keeping_ui.h"
#include "operator/ui_port.h"
#include "programs/program_operations.h"
#include "remote/remote_technician.h"
#include "reports/report_operations.h"
#include "reports/report_printer.h"
#include "service/installation_operations.h"
#include "service/magnet_regulation_operations.h"
#include "service/service_checks.h"
#include "supervision/main_window_model.h"
#include "supervision/production_display.h"
#include "supervision/program_loading.h"
#include "supervision/supervision_loop.h"
#include "supervision/supervision_state.h"
#include "traceability/traceability.h"
#include "workstation/database_views.h"
#include "workstation/lot_database_service.h"
#include "workstation/machine_watch.h"
#include "workstation/operator_session.h"
#include "workstation/unit_connection.h"
#include "workstation/workstation_setup.h"

namespace ortavel {

// A restore reads the settings again as start-up does.
class Workstation : private SettingsReload {
public:
    Workstation(Ui& ui, WorkstationSetup setup);
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // The start-up sequence, run once the main window is shown.
    void FormShow();
    // The operator's exit ("&Fine" > "&Fine").
    void FineClick();
    // The window's close box: Yes ends as "&Fine" does, keeping the lot in progress; No closes
    // the window with the teardown alone, as the console's "close" does.
    void CloseBoxClicked();
    // The teardown, run when the main window closes by whatever means.
    void FormClose();

    const WorkstationSetup& Setup() const { return setup_; }
    // True when another workstation holds the machine: the program ends after start-up.
    bool QuitRequested() const { return quitRequested_; }

    // The one door from the event loop into the program's logic.
    EntryGate& Gate() { return gate_; }
    // Every menu choice, the console's login and logout.
    OperatorSession& Session() { return session_; }
    // Timer1 and the idle pass; the alarms.
    MachineWatch& Watch() { return watch_; }
    // The unit's link and the bin reader.
    UnitConnection& Unit() { return unit_; }
    // The console's "storico" and "eventi".
    DatabaseViews& Databases() { return databaseViews_; }
    const MainWindowModel& MainWindow() const { return mainWindow_; }
    const MachineConfig& Config() const { return config_; }
    const SupervisionState& State() const { return state_; }
    ProductionDisplay& Production() { return production_; }
    // The bin traceability: its list and the view of its part of the accounting frame.
    Traceability& Tracing() { return traceability_; }
    // The remote technician's server, its session and the main window's panel of it.
    RemoteTechnician& Remote() { return remote_; }
    // The colour unit's side of the program: its link, status panel, views' feed and halt.
    ColourSystem& Colour() { return colour_; }

private:
    void ReloadSettings() override;
    void RegisterMenus();
    void ReportingFileErrors(const std::function<void()>& step);
    void Inform(MessageKind kind, std::string_view text);
    DesktopServices& Desktop();

    // The shared records. The panels are kept for whoever reads them back.
    PanelKeepingUi ui_;
    WorkstationSetup setup_;
    EventLog log_;
    EntryGate gate_;
    SingleInstanceLock instanceLock_;
    bool quitRequested_ = false;
    MainWindowModel mainWindow_;
    // Before the settings, which record their changes as events.
    LotDatabaseService lotDatabase_;
    EventJournal events_{lotDatabase_.Recorder(), setup_.Clock};
    SettingsService settings_;
    const MachineConfig& config_ = settings_.Config();
    PlatformSettings platform_;
    SupervisionState state_;
    UnitConnection unit_;
    GradingProgram program_;
    ProgramStore programStore_;
    NoteArchive noteArchive_;
    CompanyHeader companyHeader_;
    ProductionTotals totals_;
    std::unique_ptr<ReportPrinter> printer_;
    // The program being edited, downloaded or printed.
    NewProgramModel editor_;
    // The subsystems, each after the ones it is built on; the menu and the three running jobs
    // last.
    ProductionDisplay production_;
    Traceability traceability_;
    NoteOperations notes_;
    Colore4LMaker colourLinks_;
    ColourSystem colour_;
    ColourViews colourViews_;
    ProgramLoading programLoading_;
    ProgramOperations programs_;
    WeighingTests weighingTests_;
    ServiceChecks serviceChecks_;
    ServiceInstallation installation_;
    MagnetRegulation magnetRegulation_;
    RemoteTechnician remote_;
    SupervisionLoop loop_;
    ReportOperations reports_;
    MenuOperations menus_;
    OperatorSession session_;
    DatabaseViews databaseViews_;
    MachineWatch watch_;
};

}  // namespace ortavel
