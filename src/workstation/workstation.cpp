#include "workstation/workstation.h"

#include <utility>

#include "archive/legacy_config.h"
#include "archive/work_state.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/profile_ini.h"
#include "link/cport.h"
#include "link/test_thread_classes.h"
#include "platform/disk_space.h"
#include "platform/files.h"
#include "reports/recorded_printer.h"
#include "supervision/menu_gate.h"

namespace ortavel {

using namespace literals;

namespace {

constexpr std::string_view kPreviousProgramFile = "ov7.tmp";
constexpr std::string_view kPreviousProgramSection = "precedente";
constexpr std::string_view kPreviousProgramKey = "prog lavorazione";
constexpr std::string_view kNoPreviousProgram = "9999";
constexpr std::string_view kLegacySettingsFile = "q83.cfg";
constexpr int kUnitStatePanel = 3;
constexpr std::string_view kCloseWithFine =
    "Chiudere con Fine? (il lotto in corso viene conservato)";
constexpr int kControlUnitBaudRate = 19200;
// The link serves COM1..COM15.
constexpr int kLastLinkPort = 15;

}  // namespace

Workstation::Workstation(Ui& ui, WorkstationSetup setup)
    : ui_(ui),
      setup_(std::move(setup)),
      log_(setup_.WorkingFolder / "lm3.log", setup_.Clock),
      gate_(ui_),
      lotDatabase_(setup_.WorkingFolder, ui_, log_),
      settings_(FileInWorkingFolder(kSettingsFile), events_),
      programStore_(setup_.WorkingFolder / "programmi.lm3"),
      noteArchive_(setup_.WorkingFolder, lotDatabase_.Recorder()),
      programs_(ui_, programStore_, program_, settings_, state_.Unit.WorkProgram(),
                state_.Unit.AccountingProgram(), *this),
      reports_(ui_, programStore_, programs_.Editor(), companyHeader_, config_, platform_, printer_,
               setup_.Clock, setup_.WorkingFolder, *this),
      production_(ui_, config_, state_, mainWindow_, programs_.Editor(), programStore_, totals_),
      programLoading_(state_, config_, programs_.Editor(), programStore_, ui_, nullptr, *this,
                      events_),
      notes_({.ui = ui_,
              .config = config_,
              .platform = platform_,
              .state = state_,
              .archive = noteArchive_,
              .store = programStore_,
              .production = production_,
              .totals = totals_,
              .company = companyHeader_,
              .bins = traceability_,
              .log = log_,
              .lots = lotDatabase_.Recorder(),
              .events = events_,
              .printer = printer_,
              .workingFolder = setup_.WorkingFolder,
              .clock = setup_.Clock,
              .settle = setup_.Settle}),
      weighingTests_({.ui = ui_,
                      .settings = settings_,
                      .state = state_,
                      .log = log_,
                      .printer = printer_,
                      .workingFolder = setup_.WorkingFolder,
                      .remoteTraces = remote_}),
      serviceChecks_({ui_, config_, state_, programStore_, production_}),
      installation_({.ui = ui_,
                     .settings = settings_,
                     .platform = platform_,
                     .state = state_,
                     .printer = printer_,
                     .clock = setup_.Clock,
                     .workingFolder = setup_.WorkingFolder,
                     .programFolder = setup_.ProgramPath.parent_path(),
                     .version = ORTAVEL_VERSION,
                     .ports = *this}),
      magnetRegulation_({.ui = ui_,
                         .settings = settings_,
                         .state = state_,
                         .log = log_,
                         .printer = printer_,
                         .clock = setup_.Clock}),
      colour_(MakeColourContext()),
      colourVideo_(MakeColourVideoContext()),
      colourStatus_(MakeColourStatusContext()),
      remote_({.settings = settings_,
               .ports = *this,
               .state = state_,
               .mainWindow = mainWindow_,
               .log = log_,
               .events = events_,
               .weighingTests = weighingTests_,
               .fileVersion = ORTAVEL_VERSION}),
      loop_(state_, config_, mainWindow_, ui_, log_, nullptr, *this)
{
    settings_.AddListener(*this);
    RegisterMenus();
    GateMainMenu(mainWindow_.Menu, state_, config_);
}

// The link goes first: its port refers to the waiter and the loop to the link.
Workstation::~Workstation()
{
    SetLink(nullptr);
    link_.reset();
}

std::filesystem::path Workstation::FileInWorkingFolder(std::string_view name) const
{
    return setup_.WorkingFolder / name;
}

// A small file that cannot be read or written is named to the operator and the program goes
// on without it, rather than stopping start-up before Timer1 or refusing the exit for ever.
void Workstation::ReportingFileErrors(const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& error) {
        Inform(MessageKind::Error, error.what());
    }
}

void Workstation::FormShow()
{
    if (!setup_.LockFile.empty() && !instanceLock_.TryAcquire(setup_.LockFile)) {
        // Another workstation drives this machine: finish start-up without asking anything,
        // then end.
        quitRequested_ = true;
    }
    mainWindow_.Caption = "OV7 Calibratrice Peso/Colore + Rintracciabilità"_cp;
    log_.WriteLog("start LM3\r\n");
    events_.Record(EventKind::Program, EventSeverity::Info, "avvio");
    LoadSettings();
    // The operator's consent is asked only where the installation says so.
    mainWindow_.Menu.SetAvailable(MenuItem::ServizioAssistenzaRemota,
                                  platform_.RemoteAssistanceOnConsent);
    if (!quitRequested_) {
        // What saves cut short by a crash or a kill left beside the files they replace.
        for (const std::filesystem::path& folder :
             {setup_.WorkingFolder, std::filesystem::path(platform_.TraceFolder),
              std::filesystem::path(platform_.FloppyFolder)}) {
            RemoveInterruptedWrites(folder);
        }
        noteArchive_.CutTornRecord();
        lotDatabase_.Start(platform_.Database);
    }
    if (setup_.Desktop != nullptr) {
        if (std::unique_ptr<ReportPrinter> printer = setup_.Desktop->MakePrinter(platform_)) {
            printer_ = std::make_unique<RecordedPrinter>(std::move(printer), events_);
        }
    }
    OfferLegacyImport();
    // Another workstation drives the machine, and the colour unit with it.
    if (config_.ColourEnabled && !quitRequested_) {
        colour_.WakeColourUnit();
    }

    state_.Unit.ForgetUnit();
    state_.Lot.CloseNote();

    LoadLogo();
    notes_.LoadCompanyFiles();
    mainWindow_.ClassTabsVisible = config_.ColourEnabled;
    production_.ClearProduction();
    OpenControlUnitLink();
    SetPanel(kUnitStatePanel, "off", PanelAlignment::Right);
    if (config_.ColourEnabled && !quitRequested_) {
        colour_.StartColourLink();
    }
    noteArchive_.ListNotes();
    ReportingFileErrors([this] { programStore_.ListPrograms(); });
    if (!notes_.RestoreLot()) {
        Inform(MessageKind::Information, "Bolla temporanea non presente!");
    }
    state_.Lot.RecordStartTime(MinutesSinceEpoch(setup_.Clock()));
    notes_.StartMeasure(state_.Lot.StartMinutes());
    ReportingFileErrors([this] { ReadPreviousWorkProgram(); });
    mainWindow_.VisibleFrame = 1;
    GateMainMenu(mainWindow_.Menu, state_, config_);
    ui_.MainWindowChanged();
    ui_.StartTimer1();
    ReportingFileErrors([this] { notes_.RestoreLotHeader(); });
    StartBinReader();
    if (!quitRequested_ && setup_.Readiness != nullptr) {
        remote_.Start(platform_, *setup_.Readiness, gate_, ui_);
    }
}

void Workstation::LoadSettings()
{
    try {
        settings_.Load(platform_);
    } catch (const FileError& error) {
        // Without its settings the unit is not contacted: it would be configured from defaults.
        settings_.ForgetSerialPort();
        Inform(MessageKind::Error, error.what());
        return;
    }
    // Start-up goes on with the defaults of the keys named, so that the operator can mend them.
    if (!config_.UnreadSettings.empty()) {
        Inform(MessageKind::Error, UnreadSettingsMessage(config_.UnreadSettings));
    }
}

void Workstation::SettingsChanged(const MachineConfig& config)
{
    programs_.Editor().ApplySettings(config);
}

// Ports above 15 were never served by the link; such a setting leaves the program without a
// unit, and the operator is told so instead of being left to wonder why it stays "off".
bool Workstation::OpenControlUnitLink()
{
    const int port = config_.SerialPort;
    if (port < 1 || port > kLastLinkPort) {
        if (port != 0) {
            Inform(MessageKind::Warning,
                   "La porta seriale COM" + std::to_string(port) +
                       " della centralina non è gestita (porte da 1 a 15): il programma "
                       "funziona senza centralina."_cp);
        }
        return false;
    }
    link_ =
        std::make_unique<cVX40>(std::make_unique<cPort>(port, kControlUnitBaudRate,
                                                        platform_.ComPath(port), *waiter_, &log_),
                                linkClock_, log_, ui_);
    link_->SetTestThreadFactory(std::make_unique<StreamTestThreadFactory>());
    linkStopLogged_ = false;
    const bool opened = link_->Open();
    SetLink(link_.get());
    return opened;
}

// The reader's thread waits on its port with poll(), never with the window's waiter. A running
// reader ends (its thread joined, its port closed) before the new one opens the port.
void Workstation::StartBinReader()
{
    StopBinReader();
    const int readerPort = config_.AuxSerialPort;
    auto port = std::make_unique<cPort>(readerPort, tPolling::kBaudRate,
                                        platform_.ComPath(readerPort), PollWaiter(), &log_);
    const cPort* watched = port.get();
    binReader_ = std::make_unique<tPolling>(readerPort, std::move(port));
    readerPort_ = readerPort >= 1 ? watched : nullptr;
}

void Workstation::StopBinReader()
{
    readerPort_ = nullptr;
    binReader_.reset();
}

// The installation moved the unit to another port: the reader stops first, as at the teardown.
bool Workstation::RestartControlUnitLink(int port)
{
    StopBinReader();
    CloseControlUnitLink();
    if (port < 1 || port > kLastLinkPort) {
        return false;
    }
    return OpenControlUnitLink();
}

std::vector<std::string> Workstation::UnsetLinks() const
{
    std::vector<std::string> unset;
    if (setup_.Desktop == nullptr) {
        unset.emplace_back("WorkstationSetup::Desktop");
    }
    if (setup_.Readiness == nullptr) {
        unset.emplace_back("WorkstationSetup::Readiness");
    }
    if (link_) {
        const std::pair<std::string_view, const cVX40*> parts[] = {
            {"SupervisionLoop", loop_.Link()},
            {"ProgramLoading", programLoading_.Link()},
            {"NoteOperations", notes_.Link()},
            {"WeighingTests", weighingTests_.Link()},
            {"ServiceChecks", serviceChecks_.Link()},
            {"MagnetRegulation", magnetRegulation_.Link()},
            {"RemoteTechnician", remote_.Link()},
        };
        for (const auto& [part, link] : parts) {
            if (link != link_.get()) {
                unset.push_back(std::string(part) + "::Link");
            }
        }
    }
    return unset;
}

void Workstation::SetLink(cVX40* link)
{
    loop_.SetLink(link);
    programLoading_.SetLink(link);
    notes_.SetLink(link);
    weighingTests_.SetLink(link);
    serviceChecks_.SetLink(link);
    magnetRegulation_.SetLink(link);
    remote_.SetLink(link);
}

// "Stop Lm3" once for each link closed, and once at the teardown of a program that never had
// one; a restart that closed the link before the program ended has written it already.
void Workstation::CloseControlUnitLink()
{
    if (link_) {
        link_->Close();
    }
    if (link_ || !linkStopLogged_) {
        log_.WriteLog("Stop Lm3\r\n");
        linkStopLogged_ = true;
    }
    SetLink(nullptr);
    link_.reset();
}

void Workstation::OfferLegacyImport()
{
    const auto legacyFile = FileInWorkingFolder(kLegacySettingsFile);
    std::error_code error;
    if (!std::filesystem::exists(legacyFile, error)) {
        return;
    }
    if (!Ask(MessageKind::Information, "Importazione configurazione versione precedente? ",
             DefaultAnswer::Yes)) {
        return;
    }
    try {
        settings_.Change(SettingOrigin::LegacyImport, [&legacyFile](MachineConfig& config) {
            ImportLegacyConfigFile(config, legacyFile);
        });
    } catch (const std::exception& failure) {
        // "q83.cfg" is kept, so the import is offered again at the next start.
        Inform(MessageKind::Error, failure.what());
        return;
    }
    if (Ask(MessageKind::Information, "Cancello configurazione precedente? ", DefaultAnswer::No)) {
        std::filesystem::remove(legacyFile, error);
    }
}

void Workstation::LoadLogo()
{
    const auto jpeg = FileInWorkingFolder("customer.jpg");
    const auto bitmap = FileInWorkingFolder("customer.bmp");
    std::error_code error;
    if (std::filesystem::exists(jpeg, error)) {
        mainWindow_.CustomerLogo.Jpeg = DecodeJpegFile(jpeg);
        if (!mainWindow_.CustomerLogo.Jpeg) {
            Inform(MessageKind::Error, "Immagine customer.jpg non leggibile");
        }
    } else if (std::filesystem::exists(bitmap, error)) {
        mainWindow_.CustomerLogo.Bitmap = bitmap;
    }
}

void Workstation::ReadPreviousWorkProgram()
{
    const ProfileIni marker(FileInWorkingFolder(kPreviousProgramFile));
    const std::string value =
        marker.ReadString(kPreviousProgramSection, kPreviousProgramKey, kNoPreviousProgram);
    if (value != kNoPreviousProgram) {
        state_.Lot.RememberPreviousWorkProgram(TryStrToInt(value).value_or(0));
    }
}

void Workstation::WritePreviousWorkProgram()
{
    ProfileIni marker(FileInWorkingFolder(kPreviousProgramFile));
    const std::string value = state_.Unit.WorkProgram() > 98
                                  ? std::string(kNoPreviousProgram)
                                  : std::to_string(state_.Unit.WorkProgram());
    marker.WriteString(kPreviousProgramSection, kPreviousProgramKey, value);
}

// The lot in progress is closed or kept so that the next start resumes it. A work state that
// cannot be written stops the exit with its error, so that the lot is never left behind
// unsaved; the previous-program marker and the lot header are named and passed over.
void Workstation::FineClick()
{
    notes_.FinishLotForExit();
    if (state_.Unit.AccountingProgram() > 0 || state_.Unit.WorkProgram() > 0) {
        notes_.SaveLot();
        ReportingFileErrors([this] { WritePreviousWorkProgram(); });
    }
    ReportingFileErrors([this] { notes_.SaveLotHeader(); });
    // With colour the window closes once the colour unit is going down, or at once on No.
    if (config_.ColourEnabled) {
        colour_.HaltColourUnit();
    } else {
        ui_.CloseMainWindow();
    }
}

void Workstation::CloseBoxClicked()
{
    if (Ask(MessageKind::Confirmation, kCloseWithFine, DefaultAnswer::Yes)) {
        FineClick();
    } else {
        ui_.CloseMainWindow();
    }
}

void Workstation::FormClose()
{
    SetPanel(kUnitStatePanel, "off", PanelAlignment::Right);
    remote_.Stop();
    // The reader ends (its thread joined, its port closed) before the unit's link.
    StopBinReader();
    if (config_.ColourEnabled) {
        colour_.StopColourLink();
    }
    CloseControlUnitLink();
    events_.Record(EventKind::Program, EventSeverity::Info, "uscita");
    events_.Flush();
    lotDatabase_.Stop();
}

void Workstation::Timer1Timer()
{
    remote_.Tick();
    lotDatabase_.Tick(events_);
    SampleConditions();
    WatchIdleUser();
    events_.Flush();
    loop_.Timer1Timer();
}

// Once a second is quick enough for an alarm and cheap enough for an idle machine; the disk is
// asked once a minute.
void Workstation::SampleConditions()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < nextConditions_) {
        return;
    }
    nextConditions_ = now + std::chrono::seconds(1);
    if (remote_.EndConsentIfDue()) {
        ui_.ShowRemoteAssistance({});
    }
    if (now >= nextDiskCheck_) {
        nextDiskCheck_ = now + std::chrono::minutes(1);
        const std::optional<DiskSpace> space = DiskSpaceOf(setup_.WorkingFolder);
        diskAlmostFull_ = space && AlmostFull(*space);
    }
    conditions_.Sample({.UnitOn = state_.Unit.UnitOn(),
                        // A lot runs from the unit's programs (or a note continued) until its end.
                        .LotOpen = state_.Lot.NoteOpen() || state_.Unit.WorkProgram() >= 1 ||
                                   state_.Unit.AccountingProgram() >= 1,
                        .ColourEnabled = config_.ColourEnabled,
                        .ColourReachable = colour_.UnitReachable(),
                        .ReaderInUse = readerPort_ != nullptr && readerPort_->IsOpen(),
                        .ReaderPresent = readerPort_ != nullptr && readerPort_->DevicePresent(),
                        .FeedBlocked = mainWindow_.FeedBlockWarningVisible,
                        .DiskAlmostFull = diskAlmostFull_,
                        .CentralDatabaseUnreachable = lotDatabase_.CentralUnreachable()},
                       now);
}

void Workstation::IdlePass()
{
    loop_.Pass();
}

void Workstation::SetPanel(int index, std::string_view text, PanelAlignment alignment)
{
    ui_.SetPanel(index, text, alignment);
}

void Workstation::Inform(MessageKind kind, std::string_view text)
{
    if (!quitRequested_) {
        ui_.ShowMessage(kind, text);
    }
}

bool Workstation::Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer)
{
    // A workstation that is about to end closes its questions unanswered.
    return !quitRequested_ && ui_.Ask(kind, text, defaultAnswer);
}

}  // namespace ortavel
