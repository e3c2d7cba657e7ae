#include "workstation/workstation.h"

#include <utility>

#include "base/text.h"
#include "platform/files.h"
#include "reports/recorded_printer.h"
#include "supervision/menu_gate.h"
#include "workstation/start_up_files.h"

namespace ortavel {

using namespace literals;

namespace {

constexpr int kUnitStatePanel = 3;
constexpr std::string_view kCloseWithFine =
    "Chiudere con Fine? (il lotto in corso viene conservato)";

}  // namespace

Workstation::Workstation(Ui& ui, WorkstationSetup setup)
    : ui_(ui),
      setup_(std::move(setup)),
      log_(setup_.WorkingFolder / "lm3.log", setup_.Clock),
      gate_(ui_),
      lotDatabase_(setup_.WorkingFolder, ui_, log_, mainWindow_.StatusBar),
      settings_(setup_.WorkingFolder / "ov7.ini", events_),
      unit_({.config = config_, .platform = platform_, .log = log_, .ui = ui_}),
      programStore_(setup_.WorkingFolder / "programmi.lm3"),
      noteArchive_(setup_.WorkingFolder, lotDatabase_.Recorder()),
      editor_(programStore_, program_, config_),
      production_(ui_, config_, state_, mainWindow_, editor_, programStore_, totals_),
      traceability_(config_, ui_, unit_),
      notes_({.ui = ui_,
              .link = unit_.Handle(),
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
      colour_({.ui = ui_,
               .config = config_,
               .platform = platform_,
               .state = state_,
               .store = programStore_,
               .editorProgram = program_,
               .links = colourLinks_,
               .log = log_,
               .gate = gate_,
               .readiness = setup_.Readiness}),
      colourViews_({.ui = ui_,
                    .settings = settings_,
                    .unit = colour_,
                    .editorProgram = program_,
                    .workingFolder = setup_.WorkingFolder}),
      programLoading_(state_, config_, editor_, programStore_, ui_, unit_.Handle(),
                      {.production = production_,
                       .gauges = production_,
                       .notes = notes_,
                       .colour = colour_,
                       .log = log_},
                      events_),
      programs_(ui_, programStore_, editor_, settings_, state_.Unit.WorkProgram(),
                state_.Unit.AccountingProgram(),
                {.usage = noteArchive_, .sends = programLoading_, .display = production_}),
      weighingTests_({.ui = ui_,
                      .link = unit_.Handle(),
                      .settings = settings_,
                      .state = state_,
                      .log = log_,
                      .printer = printer_,
                      .workingFolder = setup_.WorkingFolder}),
      serviceChecks_({.ui = ui_,
                      .link = unit_.Handle(),
                      .config = config_,
                      .state = state_,
                      .tests = state_.Tests,
                      .store = programStore_,
                      .production = production_}),
      installation_({.ui = ui_,
                     .settings = settings_,
                     .platform = platform_,
                     .state = state_,
                     .printer = printer_,
                     .clock = setup_.Clock,
                     .workingFolder = setup_.WorkingFolder,
                     .programFolder = setup_.ProgramPath.parent_path(),
                     .version = ORTAVEL_VERSION,
                     .devices = unit_,
                     .help = Desktop(),
                     .colourUnit = colour_}),
      magnetRegulation_({.ui = ui_,
                         .link = unit_.Handle(),
                         .settings = settings_,
                         .state = state_,
                         .tests = state_.Tests,
                         .log = log_,
                         .printer = printer_,
                         .clock = setup_.Clock}),
      remote_({.settings = settings_,
               .link = unit_.Handle(),
               .downloads = programLoading_,
               .panels = ui_,
               .programPath = setup_.ProgramPath.string(),
               .state = state_,
               .mainWindow = mainWindow_,
               .log = log_,
               .events = events_,
               .weighingTests = weighingTests_,
               .fileVersion = ORTAVEL_VERSION}),
      loop_(state_, config_, mainWindow_, ui_, log_, unit_.Handle(),
            {.production = production_,
             .gauges = production_,
             .downloads = programLoading_,
             .editor = editor_,
             .bins = traceability_,
             .lot = notes_,
             .colour = colour_,
             .tests = weighingTests_}),
      reports_(
          ui_, programStore_, editor_, companyHeader_, config_, platform_, printer_, setup_.Clock,
          setup_.WorkingFolder,
          {.settings = *this, .unit = loop_, .lot = notes_, .archive = lotDatabase_.Recorder()}),
      session_({.ui = ui_,
                .mainWindow = mainWindow_,
                .menus = menus_,
                .lots = lotDatabase_.Recorder(),
                .events = events_,
                .clock = setup_.Clock,
                .remote = remote_}),
      databaseViews_(lotDatabase_, events_, ui_, setup_.Clock),
      watch_({.ui = ui_,
              .mainWindow = mainWindow_,
              .clock = setup_.Clock,
              .state = state_,
              .config = config_,
              .colour = colour_,
              .unit = unit_,
              .lotDatabase = lotDatabase_,
              .events = events_,
              .remote = remote_,
              .session = session_,
              .loop = loop_,
              .workingFolder = setup_.WorkingFolder})
{
    // The two true cycles, closed once both sides are built: the colour system feeds the views
    // built on it, and the oscilloscope's traces go to the technician's server built on the
    // tests.
    colour_.FeedViews(colourViews_);
    weighingTests_.RouteTracesTo(remote_);
    RegisterMenus();
    GateMainMenu(mainWindow_.Menu, state_, config_);
}

void Workstation::RegisterMenus()
{
    programs_.RegisterMenus(menus_);
    reports_.RegisterMenus(menus_);
    programLoading_.RegisterMenus(menus_);
    loop_.RegisterMenus(menus_);
    notes_.RegisterMenus(menus_);
    weighingTests_.RegisterMenus(menus_);
    serviceChecks_.RegisterMenus(menus_);
    installation_.RegisterMenus(menus_);
    magnetRegulation_.RegisterMenus(menus_);
    colourViews_.RegisterMenus(menus_);
    databaseViews_.RegisterMenus(menus_);
    watch_.RegisterMenus(menus_);
    session_.RegisterMenus(menus_);
    menus_.Add(MenuItem::FineFine, [this] { FineClick(); });
    // Entries some subsystem serves are available.
    for (const MenuItemSpec& entry : MainMenuItems()) {
        if (!HasChildren(entry.Item)) {
            mainWindow_.Menu.SetAvailable(entry.Item, menus_.Serves(entry.Item));
        }
    }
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
        unit_.KeepQuiet();
    }
    mainWindow_.Caption = "OV7 Calibratrice Peso/Colore + Rintracciabilità"_cp;
    log_.WriteLog("start LM3\r\n");
    events_.Record(EventKind::Program, EventSeverity::Info, "avvio");
    if (const auto problem = LoadSettings(settings_, platform_)) {
        Inform(MessageKind::Error, *problem);
    }
    // The operator's consent is asked only where the installation says so.
    mainWindow_.Menu.SetAvailable(MenuItem::ServizioAssistenzaRemota,
                                  platform_.RemoteAssistanceOnConsent);
    if (!quitRequested_) {
        RemoveInterruptedWritesEverywhere(setup_.WorkingFolder, platform_);
        noteArchive_.CutTornRecord();
        lotDatabase_.Start(platform_.Database);
    }
    if (std::unique_ptr<ReportPrinter> printer = Desktop().MakePrinter(platform_)) {
        printer_ = std::make_unique<RecordedPrinter>(std::move(printer), events_);
    }
    if (!quitRequested_) {
        OfferLegacyImport(ui_, settings_, setup_.WorkingFolder);
    }
    // Another workstation drives the machine, and the colour unit with it.
    if (config_.ColourEnabled && !quitRequested_) {
        colour_.WakeColourUnit();
    }

    state_.Unit.ForgetUnit();
    state_.Lot.CloseNote();

    if (const auto unreadable = LoadCustomerLogo(setup_.WorkingFolder, mainWindow_)) {
        Inform(MessageKind::Error, *unreadable);
    }
    notes_.LoadCompanyFiles();
    mainWindow_.ClassTabsVisible = config_.ColourEnabled;
    production_.ClearProduction();
    unit_.OpenControlUnitLink();
    ui_.SetPanel(kUnitStatePanel, "off", PanelAlignment::Right);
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
    ReportingFileErrors([this] { ReadPreviousWorkProgram(setup_.WorkingFolder, state_.Lot); });
    mainWindow_.VisibleFrame = 1;
    GateMainMenu(mainWindow_.Menu, state_, config_);
    ui_.MainWindowChanged();
    ui_.StartTimer1();
    ReportingFileErrors([this] { notes_.RestoreLotHeader(); });
    unit_.StartBinReader();
    if (!quitRequested_ && setup_.Readiness != nullptr) {
        remote_.Start(platform_, *setup_.Readiness, gate_, ui_);
    }
}

// A restore brings new settings: they are read again and the unit is configured anew with them
// at its next poll.
void Workstation::ReloadSettings()
{
    if (const auto problem = LoadSettings(settings_, platform_)) {
        Inform(MessageKind::Error, *problem);
    }
    OfferLegacyImport(ui_, settings_, setup_.WorkingFolder);
}

// Without a desktop nothing is printed and help pages are named.
DesktopServices& Workstation::Desktop()
{
    static NoDesktop none;
    return setup_.Desktop != nullptr ? *setup_.Desktop : none;
}

// The lot in progress is closed or kept so that the next start resumes it. A work state that
// cannot be written stops the exit with its error, so that the lot is never left behind
// unsaved; the previous-program marker and the lot header are named and passed over.
void Workstation::FineClick()
{
    notes_.FinishLotForExit();
    if (state_.Unit.AccountingProgram() > 0 || state_.Unit.WorkProgram() > 0) {
        notes_.SaveLot();
        ReportingFileErrors(
            [this] { WritePreviousWorkProgram(setup_.WorkingFolder, state_.Unit.WorkProgram()); });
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
    if (!quitRequested_ && ui_.Ask(MessageKind::Confirmation, kCloseWithFine, DefaultAnswer::Yes)) {
        FineClick();
    } else {
        ui_.CloseMainWindow();
    }
}

void Workstation::FormClose()
{
    ui_.SetPanel(kUnitStatePanel, "off", PanelAlignment::Right);
    remote_.Stop();
    // The reader ends (its thread joined, its port closed) before the unit's link.
    unit_.StopBinReader();
    if (config_.ColourEnabled) {
        colour_.StopColourLink();
    }
    unit_.CloseControlUnitLink();
    events_.Record(EventKind::Program, EventSeverity::Info, "uscita");
    events_.Flush();
    lotDatabase_.Stop();
}

// A workstation that is about to end closes its messages unshown.
void Workstation::Inform(MessageKind kind, std::string_view text)
{
    if (!quitRequested_) {
        ui_.ShowMessage(kind, text);
    }
}

}  // namespace ortavel
