#include "supervision/workstation.h"

#include <utility>

#include "archive/legacy_config.h"
#include "archive/work_state.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/profile_ini.h"
#include "link/cport.h"
#include "platform/files.h"

namespace ortavel {

using namespace literals;

namespace {

constexpr std::string_view kPreviousProgramFile = "ov7.tmp";
constexpr std::string_view kPreviousProgramSection = "precedente";
constexpr std::string_view kPreviousProgramKey = "prog lavorazione";
constexpr std::string_view kNoPreviousProgram = "9999";
constexpr std::string_view kLegacySettingsFile = "q83.cfg";
constexpr int kUnitStatePanel = 3;
constexpr int kControlUnitBaudRate = 19200;

}  // namespace

Workstation::Workstation(Ui& ui, WorkstationSetup setup)
    : ui_(ui),
      setup_(std::move(setup)),
      log_(setup_.WorkingFolder / "lm3.log", setup_.Clock),
      gate_(ui_),
      programStore_(setup_.WorkingFolder / "programmi.lm3"),
      noteArchive_(setup_.WorkingFolder),
      programEditor_(programStore_, program_, config_),
      production_(ui_, config_, state_, mainWindow_, programEditor_, programStore_, totals_),
      programLoading_(state_, config_, programEditor_, programStore_, ui_, nullptr),
      noteEditor_(ui_, noteArchive_, programStore_, note_, config_),
      lotTotals_(state_, config_, totals_, measure_, ui_, setup_.Clock, setup_.Settle),
      lotClosing_(state_, config_, ui_, lotTotals_, measure_, noteEditor_, noteArchive_, lotHeader_,
                  production_.Accounting(), setup_.Clock),
      loop_(state_, config_, mainWindow_, ui_, log_, nullptr, LoopExtensions{})
{
    ConnectProgramLoading();
    ConnectLoop();
    ConnectNotes();
    ApplyMenuGating();
}

// What the downloads reach of the rest of the program; the production display, the lot header
// and the colour unit join as they are built.
void Workstation::ConnectProgramLoading()
{
    ProgramLoadingExtensions extensions;
    extensions.ReadWorkState = [this](WorkStateRestored& restored) {
        LoadWorkState(setup_.WorkingFolder, restored);
    };
    extensions.ShowAccountingProgram = [this] { production_.ShowAccountingProgram(); };
    extensions.ShowProgramName = [this](int program) { production_.ShowProgramName(program); };
    extensions.ShowNoteNumber = [this](std::string_view text) {
        production_.ShowNoteNumber(std::string(text));
    };
    extensions.VisibleFrame = [this] { return mainWindow_.VisibleFrame; };
    extensions.SwitchToFrame = [this](int frame) {
        mainWindow_.VisibleFrame = frame;
        ui_.MainWindowChanged();
    };
    extensions.RestartCostMeasure = [this] { lotTotals_.RestartCostMeasure(); };
    extensions.LoadNoteIntoEditor = [this](int note, ResumedNoteLines& lines) {
        const LoadedNote loaded = noteEditor_.LoadNoteIntoEditor(note);
        if (loaded.Loaded) {
            lines.NoteLines = loaded.StagedNoteLines;
            lines.Program = loaded.Program;
        }
        return loaded.Loaded;
    };
    // An archived note brings its own header; the temporary note keeps the one the dialog
    // already holds from "dati.tmp".
    extensions.FillLotHeaderFields = [this](int note) {
        if (note >= 1) {
            lotHeaderModel_.Fill({.Code = noteEditor_.Text("CodProd"),
                                  .Description = noteEditor_.Text("NomeProd"),
                                  .Note = noteEditor_.Text("Note"),
                                  .Number = noteEditor_.Text("Numero")});
        }
    };
    extensions.KeepLotHeader = [this] { lotHeader_ = lotHeaderModel_.Header(); };
    extensions.NoteList = [this] {
        return NoteListSelection(noteArchive_.ListNotes(), NoteListUse::Edit);
    };
    extensions.WriteLog = [this](std::string_view entry) { log_.WriteLog(entry); };
    programLoading_.SetExtensions(std::move(extensions));
}

void Workstation::ConnectLoop()
{
    LoopExtensions& extensions = loop_.Extensions();
    extensions.ProgramCount = [this] {
        return static_cast<int>(programStore_.ListPrograms().size());
    };
    extensions.EditorFeedPosition = [this] { return programEditor_.FeedSpeed().Position; };
    extensions.EditorMachineSpeedPosition = [this] {
        return programEditor_.MachineSpeed().Position;
    };
    extensions.TransferRunning = [this] { return programLoading_.TransferRunning(); };
    extensions.TransferStep = [this] { programLoading_.TransferStep(); };
    extensions.LoadWorkProgramIntoUnit = [this](int program) {
        programLoading_.LoadWorkProgramIntoUnit(program);
    };
    extensions.LoadNoteIntoUnit = [this](int note) { programLoading_.LoadNoteIntoUnit(note); };
    extensions.ShowProgramName = [this](int program) { production_.ShowProgramName(program); };
    extensions.ShowWorkProgram = [this] { production_.ShowWorkProgram(); };
    extensions.ShowAccountingProgram = [this] { production_.ShowAccountingProgram(); };
    extensions.ShowProduction = [this] { production_.ShowProduction(); };
    extensions.MoveSpeedBar = [this](int position) { production_.MoveSpeedBar(position); };
    extensions.ShowCupNumber = [this](const std::string& text) { production_.ShowCupNumber(text); };
    extensions.ShowFeedBlockWarning = [this](bool visible) {
        production_.ShowFeedBlockWarning(visible);
    };
}

// The link goes first: its port refers to the waiter and the loop to the link.
Workstation::~Workstation()
{
    loop_.SetLink(nullptr);
    programLoading_.SetLink(nullptr);
    lotTotals_.SetLink(nullptr);
    link_.reset();
}

std::filesystem::path Workstation::FileInWorkingFolder(std::string_view name) const
{
    return setup_.WorkingFolder / name;
}

void Workstation::FormShow()
{
    if (!instanceLock_.TryAcquire(setup_.LockFile)) {
        // Another workstation drives this machine: finish start-up without asking anything,
        // then end.
        quitRequested_ = true;
    }
    mainWindow_.Caption = "OV7 Calibratrice Peso/Colore + Rintracciabilità"_cp;
    state_.FirmwareVersion = "-----";
    log_.WriteLog("start LM3\r\n");
    LoadSettings();
    if (!quitRequested_) {
        // What saves cut short by a crash or a kill left beside the files they replace.
        for (const std::filesystem::path& folder :
             {setup_.WorkingFolder, std::filesystem::path(platform_.TraceFolder),
              std::filesystem::path(platform_.FloppyFolder)}) {
            RemoveInterruptedWrites(folder);
        }
    }
    if (setup_.MakePrinter) {
        printer_ = setup_.MakePrinter(platform_);
    }
    OfferLegacyImport();
    BuildMagnetStrings(config_);
    BuildControlUnitConfig(config_);
    programEditor_.ApplySettings(config_);

    state_.BoardIdentified = false;
    state_.UnitOn = false;
    state_.SendResetCode = false;
    state_.NoteOpen = false;
    state_.ResumedNote = 0;
    state_.StateDigit = 0;
    state_.WorkProgram = kNoProgram;
    state_.AccountingProgram = kNoProgram;
    state_.TestScreen = 0;
    state_.PollCounter = 1;

    LoadLogo();
    LoadCompanyFiles();
    mainWindow_.ClassTabsVisible = config_.ColourEnabled;
    production_.ClearProduction();
    OpenControlUnitLink();
    SetPanel(kUnitStatePanel, "off", PanelAlignment::Right);
    // A file that cannot be read is named to the operator and start-up goes on without it.
    const auto readOrReport = [this](const std::function<void()>& read) {
        try {
            read();
        } catch (const FileError& error) {
            Inform(MessageKind::Error, error.what());
        }
    };
    noteArchive_.ListNotes();
    readOrReport([this] { programStore_.ListPrograms(); });
    RestoreWorkState();
    state_.StartMinutes = MinutesSinceEpoch(setup_.Clock());
    measure_.LotStartWeight = 0;
    measure_.LotStartTime = state_.StartMinutes;
    readOrReport([this] { ReadPreviousWorkProgram(); });
    mainWindow_.VisibleFrame = 1;
    ApplyMenuGating();
    ui_.MainWindowChanged();
    ui_.StartTimer1();
    readOrReport([this] { lotHeader_ = LoadLotHeader(setup_.WorkingFolder); });
    lotHeaderModel_.Fill(lotHeader_);
}

void Workstation::LoadSettings()
{
    try {
        const ProfileIni ini(FileInWorkingFolder(kSettingsFile));
        platform_ = LoadPlatformSettings(ini);
        LoadMachineConfig(config_, ini);
    } catch (const FileError& error) {
        // Without its settings the unit is not contacted: it would be configured from defaults.
        config_.SerialPort = 0;
        Inform(MessageKind::Error, error.what());
        return;
    }
    // Start-up goes on with the defaults of the keys named, so that the operator can mend them.
    if (!config_.UnreadSettings.empty()) {
        Inform(MessageKind::Error, UnreadSettingsMessage(config_.UnreadSettings));
    }
}

// Ports above 15 were never served by the link; such a setting leaves the program without a
// unit, and the operator is told so instead of being left to wonder why it stays "off".
void Workstation::OpenControlUnitLink()
{
    constexpr int kLastLinkPort = 15;
    const int port = config_.SerialPort;
    if (port < 1 || port > kLastLinkPort) {
        if (port != 0) {
            Inform(MessageKind::Warning,
                   "La porta seriale COM" + std::to_string(port) +
                       " della centralina non è gestita (porte da 1 a 15): il programma "
                       "funziona senza centralina."_cp);
        }
        return;
    }
    link_ = std::make_unique<cVX40>(
        std::make_unique<cPort>(port, kControlUnitBaudRate, platform_.ComPath(port), *waiter_),
        linkClock_, log_, ui_);
    link_->Open();
    loop_.SetLink(link_.get());
    programLoading_.SetLink(link_.get());
    lotTotals_.SetLink(link_.get());
}

void Workstation::CloseControlUnitLink()
{
    if (link_) {
        link_->Close();
    }
    log_.WriteLog("Stop Lm3\r\n");
    loop_.SetLink(nullptr);
    programLoading_.SetLink(nullptr);
    lotTotals_.SetLink(nullptr);
    link_.reset();
}

void Workstation::OfferLegacyImport()
{
    const auto legacyFile = FileInWorkingFolder(kLegacySettingsFile);
    std::error_code error;
    if (!std::filesystem::exists(legacyFile, error)) {
        return;
    }
    if (!Ask(MessageKind::Information, "Importazione configurazione versione precedente? ")) {
        return;
    }
    try {
        ImportLegacyConfigFile(config_, legacyFile);
        ProfileIni ini(FileInWorkingFolder(kSettingsFile));
        SaveMachineConfig(config_, ini);
    } catch (const std::exception& failure) {
        // "q83.cfg" is kept, so the import is offered again at the next start.
        Inform(MessageKind::Error, failure.what());
        return;
    }
    if (Ask(MessageKind::Information, "Cancello configurazione precedente? ")) {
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
        state_.PreviousWorkProgram = TryStrToInt(value).value_or(0);
    }
}

void Workstation::WritePreviousWorkProgram()
{
    ProfileIni marker(FileInWorkingFolder(kPreviousProgramFile));
    const std::string value = state_.WorkProgram > 98 ? std::string(kNoPreviousProgram)
                                                      : std::to_string(state_.WorkProgram);
    marker.WriteString(kPreviousProgramSection, kPreviousProgramKey, value);
}

// A lot that continues an archived note brings that note up to date, without printing or
// resetting, so that it is still open at the next start. A lot that continues the temporary
// note stays in the work state only: closing it here would add a note to the archive at every
// exit, and the lot would be counted again at its real end.
void Workstation::FineClick()
{
    if (state_.UnitOn) {
        lotTotals_.RefreshTotals();
        if (state_.NoteOpen && state_.ResumedNote >= 1) {
            lotClosing_.EndOfLot(false);
        }
    }
    if (state_.AccountingProgram > 0 || state_.WorkProgram > 0) {
        KeepLotInWorkState();
        SaveWorkState(setup_.WorkingFolder, state_.NoteOpen ? state_.ResumedNote : 0,
                      state_.AccountingProgram, note_);
        WritePreviousWorkProgram();
    }
    SaveLotHeader(setup_.WorkingFolder, lotHeader_);
    ui_.CloseMainWindow();
}

void Workstation::FormClose()
{
    SetPanel(kUnitStatePanel, "off", PanelAlignment::Right);
    CloseControlUnitLink();
}

void Workstation::Timer1Timer()
{
    loop_.Timer1Timer();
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

bool Workstation::Ask(MessageKind kind, std::string_view text)
{
    // A workstation that is about to end closes its questions unanswered.
    return !quitRequested_ && ui_.Ask(kind, text);
}

}  // namespace ortavel
