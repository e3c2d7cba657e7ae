// Workstation: the composition root. It owns the records every part shares (the settings
// service, the supervision state, the program in use, the stores, the company header), the
// control-unit link, the supervision loop and one object per subsystem, builds each subsystem
// with the ports it reaches the others through (implemented in workstation_wiring.cpp), and
// offers the
// program's entry points: start-up, exit, teardown, the timer tick and idle pass, and the menu
// commands, each dispatched to the subsystem that serves it. One object per running program;
// tests make as many as they like.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "access/access_control.h"
#include "archive/company_files.h"
#include "archive/grading_program.h"
#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "colour/colour_status_views.h"
#include "colour/colour_system.h"
#include "colour/colour_video.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "config/settings_service.h"
#include "diagnostics/weighing_tests.h"
#include "link/bin_reader.h"
#include "link/cport.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/link_clock.h"
#include "lotdb/event_journal.h"
#include "notes/lot_totals.h"
#include "notes/note_operations.h"
#include "operator/entry_gate.h"
#include "operator/menu_operations.h"
#include "operator/panel_keeping_ui.h"
#include "operator/ui_port.h"
#include "platform/descriptor_wait.h"
#include "platform/readiness_watch.h"
#include "platform/single_instance.h"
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
#include "workstation/alarm_service.h"
#include "workstation/condition_watch.h"
#include "workstation/desktop_services.h"
#include "workstation/lot_database_service.h"

namespace ortavel {

struct WorkstationSetup {
    std::filesystem::path WorkingFolder;  // where every file of the installation lives
    std::filesystem::path ProgramPath;    // the executable, kept for later use
    // Empty when the program running the workstation took the lock itself.
    std::filesystem::path LockFile = SingleInstanceLock::DefaultPath();
    WallClock Clock = LocalNow;
    // How the program lets the unit settle around a counter reset.
    SettleWait Settle = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    // The printer and the help viewer; without them nothing is printed and help pages are named.
    DesktopServices* Desktop = nullptr;
    // How the remote technician's server and the colour unit's halt hear of their sockets;
    // without one neither starts.
    ReadinessWatcher* Readiness = nullptr;
};

// The ports it implements are how the parts built below it reach the ones built above.
class Workstation : private SettingsListener,
                    private ProgramPorts,
                    private LoopPorts,
                    private ProgramLoadingPorts,
                    private BackupPorts,
                    private InstallationPorts,
                    private ColourSystemPorts,
                    private ColourProgramLimitsSource,
                    private BinCodeSource,
                    private RemotePorts {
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
    // The window's close box: Yes ends as "&Fine" does, keeping the lot in progress; No closes
    // the window with the teardown alone, as the console's "close" does.
    void CloseBoxClicked();
    // The teardown, run when the main window closes by whatever means.
    void FormClose();
    // Timer1, every 100 ms.
    void Timer1Timer();
    // The idle pass of the supervision loop.
    void IdlePass();
    // A menu entry chosen by the operator; entries that are not reachable do nothing. With
    // users defined, an entry above the operator's level asks for a user of its level first.
    void RunMenu(MenuItem item);
    // The console's "login" and "logout": who is logged in, said as the login view says it.
    void LogIn(const std::string& name, const std::string& pin);
    void LogOut();
    // The console's "storico": the lots closed from the first day to the last ("YYYY-MM-DD")
    // as CSV into the file.
    void WriteHistory(const std::string& firstDay, const std::string& lastDay,
                      const std::filesystem::path& file);
    // The console's "eventi": the chosen events, newest first; none, said to the operator,
    // when the database cannot give them.
    std::vector<StoredEvent> ReadEvents(const EventFilter& filter);
    // Where every part records what happens.
    EventSink& Events() { return events_; }

    // The links a running program sets after construction that are unset now, by name: the
    // desktop and the readiness watcher its runner gives, and, once the unit's port has
    // opened, the link of every part that talks to the unit. Empty when the wiring is whole.
    std::vector<std::string> UnsetLinks() const;

    // True when another workstation holds the machine: the program ends after start-up.
    bool QuitRequested() const { return quitRequested_; }

    const MainWindowModel& MainWindow() const { return mainWindow_; }
    const MachineConfig& Config() const { return config_; }
    const PlatformSettings& Platform() const { return platform_; }
    const SupervisionState& State() const { return state_; }
    const WorkstationSetup& Setup() const { return setup_; }
    ProductionDisplay& Production() { return production_; }
    // The bin traceability: its list and the view of its part of the accounting frame.
    Traceability& Tracing() { return traceability_; }
    WeighingTests& Diagnostics() { return weighingTests_; }
    // The remote technician's server, its session and the main window's panel of it.
    RemoteTechnician& Remote() { return remote_; }
    // The colour unit's side of the program: its link, status panel, views' feed and halt.
    ColourSystem& Colour() { return colour_; }
    // The alarms: each watcher sets its condition on the board; the operator acknowledges.
    AlarmService& Alarms() { return alarms_; }
    // The console's "ack": every alarm waiting for the operator is acknowledged.
    void AcknowledgeAlarms() { alarms_.Board().AcknowledgeAll(); }
    // The control-unit link; null when the installation has none.
    cVX40* Link() const { return link_.get(); }
    // The bin barcode reader, from the end of start-up to the teardown.
    tPolling* BinReader() const { return binReader_.get(); }

    // The settings file of the installation.
    static constexpr std::string_view kSettingsFile = "ov7.ini";

private:
    // Wiring, in workstation_wiring.cpp: what each part reaches of the others.
    ColourSystemContext MakeColourContext();
    ColourVideoContext MakeColourVideoContext();
    ColourStatusContext MakeColourStatusContext();
    // The menu, in workstation_menus.cpp.
    void RegisterMenus();

    std::filesystem::path FileInWorkingFolder(std::string_view name) const;
    void SetPanel(int index, std::string_view text, PanelAlignment alignment);
    void ReportingFileErrors(const std::function<void()>& step);
    void Inform(MessageKind kind, std::string_view text);
    bool Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer);
    void LoadSettings();
    // What shows the settings takes them again after every change.
    void SettingsChanged(const MachineConfig& config) override;
    // The program flows' ports, in workstation_wiring.cpp.
    bool NoteUsesProgram(int program) const override;
    void ProgramChanged(int program, bool work, bool accounting) override;
    void ColourLimitsConfirmed(const ColourLimitValues& limits) override;
    void FeedPositionChanged(int feedPosition) override;
    void SendSpeeds(std::string_view nineDigits) override;
    void WeightUnitChanged() override;
    // The supervision loop's and program loading's ports, in workstation_wiring.cpp.
    void TakeBinCodes() override;
    void ColourSupervisionStep() override;
    bool TransferRunning() const override;
    void TransferStep() override;
    void TestFeed() override;
    int FinishedBin() const override;
    void EndOfLot() override;
    void TraceabilityTick() override;
    void ApplyBinSignals(std::string_view binFlag, std::string_view traceCount) override;
    void LoadWorkProgramIntoUnit(int program) override;
    void LoadNoteIntoUnit(int note) override;
    int ProgramCount() const override;
    void ShowProgramName(int program) override;
    void ShowWorkProgram() override;
    void ShowAccountingProgram() override;
    void ShowProduction() override;
    void RefreshTotals() override;
    void ReadNextTotalsClass() override;
    int EditorScrollBar1Position() const override;
    int EditorScrollBar2Position() const override;
    void MoveSpeedBar(int position) override;
    void ShowCupNumber(const std::string& cupNumber) override;
    void ShowFeedBlockWarning(bool visible) override;
    void ReadWorkState(WorkStateRestored& restored) override;
    bool LoadNoteIntoEditor(int note, ResumedNoteLines& lines) override;
    void FillLotHeaderFields(int note) override;
    void ShowNoteNumber(std::string_view text) override;
    void SendColourProgram(int slot) override;
    int VisibleFrame() const override;
    void SwitchToFrame(int frame) override;
    void RestartCostMeasure() override;
    ListSelection NoteList() override;
    void WriteLog(std::string_view entry) override;
    void KeepLotHeader() override;
    // A restore of the installation, in workstation_wiring.cpp.
    void ReloadSettings() override;
    void ResetUnit() override;
    void ReinitialiseUnit() override;
    bool NoteContinued() const override;
    void ArchiveCleared() override;
    // The installation, in workstation_wiring.cpp.
    bool RestartControlUnitLink(int port) override;
    void RestartBinReader() override;
    bool OpenHelp(const std::filesystem::path& page) override;
    std::string ColourUnitInformation() override;
    // The colour unit's side, in workstation_wiring.cpp.
    std::unique_ptr<ColourLink> MakeLink(const std::string& address, int port) override;
    void ServiceColourViews() override;
    void ColourLevelsStarted(const ColourLevels& levels) override;
    ColourProgramLimits ProgramLimits() const override;
    // The bin codes come from the reader, which runs from the end of start-up to the teardown.
    int QueuedReaderLines() const override;
    std::string TakeReaderLine() override;
    // The remote technician, in workstation_wiring.cpp.
    void ReloadWorkProgram(int program) override;
    std::string PanelText(int panel) const override;
    std::string ProgramPath() const override;
    void ToggleRemoteAssistance();
    // True when a link was opened on the unit's port.
    bool OpenControlUnitLink();
    void CloseControlUnitLink();
    void SetLink(cVX40* link);
    void StartBinReader();
    void StopBinReader();
    void OfferLegacyImport();
    void LoadLogo();
    void ShowHistory();
    void SampleConditions();
    void ShowEvents();
    // Users and levels, in workstation_access.cpp.
    void RegisterAccessMenus();
    bool LogInFor(MenuItem item);
    void GuardedActionEnded(MenuItem item);
    void ShowLogin();
    void ShowUsers();
    void WatchIdleUser();
    void UserChanged();
    void ReadPreviousWorkProgram();
    void WritePreviousWorkProgram();

    // The shared records. The panels are kept for whoever reads them back.
    PanelKeepingUi ui_;
    WorkstationSetup setup_;
    EventLog log_;
    EntryGate gate_;
    DescriptorWaiter* waiter_ = &PollWaiter();
    SteadyLinkClock linkClock_;
    std::unique_ptr<cVX40> link_;
    // "Stop Lm3" was written for the last link closed.
    bool linkStopLogged_ = false;
    std::unique_ptr<tPolling> binReader_;
    // The reader's port, owned by binReader_: whether its device is there.
    const cPort* readerPort_ = nullptr;
    SingleInstanceLock instanceLock_;
    bool quitRequested_ = false;
    // Before the settings, which record their changes as events.
    LotDatabaseService lotDatabase_;
    EventJournal events_{lotDatabase_.Recorder(), setup_.Clock};
    // Who is logged in; the users live in the lot database.
    RecorderUserDatabase userDatabase_{lotDatabase_.Recorder()};
    AccessControl access_{userDatabase_, setup_.Clock, events_};
    // What the status bar shows of the user, and whether a guarded entry is running: its
    // minutes do not count as idle.
    std::string shownUser_;
    bool guardedActionRunning_ = false;
    SettingsService settings_;
    const MachineConfig& config_ = settings_.Config();
    PlatformSettings platform_;
    SupervisionState state_;
    MainWindowModel mainWindow_;
    // Before every part that watches a condition.
    AlarmService alarms_{ui_, mainWindow_, events_, setup_.Clock};
    ConditionWatch conditions_{events_, alarms_.Board()};
    // When the conditions were last sampled, and the disk last asked.
    std::chrono::steady_clock::time_point nextConditions_{};
    std::chrono::steady_clock::time_point nextDiskCheck_{};
    bool diskAlmostFull_ = false;
    GradingProgram program_;
    ProgramStore programStore_;
    NoteArchive noteArchive_;
    CompanyHeader companyHeader_;
    ProductionTotals totals_;
    std::unique_ptr<ReportPrinter> printer_;
    // The subsystems, each below the ones that use it; the loop last.
    ProgramOperations programs_;
    ReportOperations reports_;
    ProductionDisplay production_;
    ProgramLoading programLoading_;
    NoteOperations notes_;
    Traceability traceability_{config_, ui_, *this};
    WeighingTests weighingTests_;
    ServiceChecks serviceChecks_;
    ServiceInstallation installation_;
    MagnetRegulation magnetRegulation_;
    ColourSystem colour_;
    ColourVideo colourVideo_;
    ColourStatusViews colourStatus_;
    RemoteTechnician remote_;
    SupervisionLoop loop_;
    MenuOperations menus_;
};

}  // namespace ortavel
