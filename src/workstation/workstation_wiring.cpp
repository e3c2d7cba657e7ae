// What each part reaches of the others. The parts are built floor by floor and never include a
// part above them, so whatever a lower part needs from a higher one is handed to it here, once.
#include "archive/work_state.h"
#include "colour/colore4l.h"
#include "colour/colour_program_record.h"
#include "config/profile_ini.h"
#include "notes/note_menus.h"
#include "workstation/workstation.h"

namespace ortavel {

void Workstation::ConnectSubsystems()
{
    ProgramLinks programs;
    programs.noteUsesProgram = [this](int program) {
        return noteArchive_.NoteUsesProgram(program);
    };
    programs.programChanged = [this](int program, bool work, bool accounting) {
        if (work && accounting) {
            programLoading_.LoadBothProgramsIntoUnit(program);
        } else if (work) {
            programLoading_.LoadWorkProgramIntoUnit(program);
        } else if (accounting) {
            programLoading_.LoadAccountingProgramIntoUnit(program);
        }
        // The editor's change reaches the colour unit too, once the unit can take a program.
        if (config_.ColourEnabled) {
            colour_.SendColourProgramWhenConfigured(kColourProgramSlot);
        }
    };
    // The limits themselves are in the editor's program, which the colour sends take.
    programs.colourLimitsConfirmed = [this](const ColourLimitValues&) {
        colour_.ProgramConfirmedInEditor();
    };
    programs.sendSpeeds = [this](std::string_view nineDigits) {
        if (link_) {
            link_->SendSpeeds(nineDigits);
        }
    };
    programs.weightUnitChanged = [this] { production_.ShowWeightUnit(); };
    programs_.SetLinks(std::move(programs));

    // A restore brings new settings: they are read again and the unit is configured anew with
    // them at its next poll.
    BackupLinks backup;
    backup.reloadSettings = [this] { LoadSettings(); };
    backup.offerLegacyImport = [this] { OfferLegacyImport(); };
    backup.buildControlUnitConfig = [this] { BuildControlUnitStrings(); };
    backup.resetUnit = [this] { state_.SendResetCode = true; };
    backup.reinitialiseUnit = [this] { state_.ReinitRequested = true; };
    backup.noteContinued = [this] { return state_.NoteOpen && state_.ResumedNote >= 1; };
    reports_.SetLinks(std::move(backup));

    // The end of a lot records the emptied bin's code as the note's text.
    notes_.SetBinTraceability([this] { return traceability_.TakeFinishedBinCode(); },
                              [this] { traceability_.RewriteMemo(); });

    // The remote technician saves and reconfigures as the installation views do, reloads as the
    // menu does, reads the panels back and watches the oscilloscope from afar.
    RemoteLinks remote;
    remote.saveSettings = [this] { SaveSettings(); };
    remote.settingsChanged = [this] { BuildControlUnitStrings(); };
    remote.reloadWorkProgram = [this](int program) {
        programLoading_.LoadWorkProgramIntoUnit(program);
    };
    remote.panelText = [this](int panel) { return ui_.Panel(panel); };
    remote.programPath = [this] { return setup_.ProgramPath.string(); };
    remote_.Session().SetLinks(std::move(remote));
    weighingTests_.SetRemoteTraceSink(
        [this](const rcTracciaGrafica& trace) { return remote_.TakeTrace(trace); });

    // The installation restarts the serial side and the help opens in the system's viewer.
    InstallationLinks installation;
    installation.restartControlUnitLink = [this](int port) { return RestartControlUnitLink(port); };
    installation.restartBinReader = [this] { StartBinReader(); };
    installation.settingsChanged = [this] { programs_.Editor().ApplySettings(config_); };
    installation.openHelp = setup_.OpenHelp;
    installation.colourUnitInformation = [this] { return colour_.UnitInformation(); };
    installation_.SetLinks(std::move(installation));

    // The bin codes come from the reader, which runs from the end of start-up to the teardown.
    traceability_.SetBinCodeSource(
        [this] { return binReader_ ? binReader_->PendingCount() : 0; },
        [this] { return binReader_ ? binReader_->TakeLine() : std::string(); });

    // The colour step feeds the open colour views, the video views first, and hands the levels
    // of the start-up to the synchronised view, which starts on line 1.
    colour_.AddViewService([this] { colourVideo_.Service(); });
    colour_.AddViewService([this] { colourStatus_.Service(); });
    colour_.AddLevelsListener([this](const ColourLevels& levels) {
        colourVideo_.SetLevels(levels);
        colourVideo_.SelectSyncLine(1);
    });
}

// The colour unit's link is made by the start-up; its socket events enter through the gate.
ColourSystemContext Workstation::ColourContext()
{
    return {.ui = ui_,
            .config = config_,
            .platform = platform_,
            .state = state_,
            .store = programStore_,
            .editorProgram = program_,
            .makeLink = [](const std::string& address, int port) -> std::unique_ptr<ColourLink> {
                auto link = std::make_unique<Colore4L>(address, port);
                link->Resume();
                link->Open();
                return link;
            },
            .readiness = setup_.Readiness,
            .enter = [this](std::function<void()> event) { gate_.Run(std::move(event)); }};
}

// The colour views reach the unit through the colour system; their changes are saved as the
// installation's are, and the levels the unit is given also go to the synchronised view.
ColourVideoContext Workstation::ColourVideoLinks()
{
    return {.ui = ui_,
            .config = config_,
            .link = [this] { return colour_.Link(); },
            .programLimits =
                [this] {
                    const ColourProgram classes = ColourProgramOf(program_, false);
                    return ColourProgramLimits{.MinimumLimit = classes.MinimumLimit,
                                               .BandShift = classes.BandShift,
                                               .FacetLimit = classes.FacetLimit};
                },
            .saveSettings = [this] { ReportingFileErrors([this] { SaveSettings(); }); }};
}

ColourStatusContext Workstation::ColourStatusLinks()
{
    return {.ui = ui_,
            .config = config_,
            .link = [this] { return colour_.Link(); },
            .replies = [this]() -> const ColourUnitReplies& { return colour_.Replies(); },
            .saveSettings = [this] { ReportingFileErrors([this] { SaveSettings(); }); },
            .levelsChanged = [this](const ColourLevels& levels) { colourVideo_.SetLevels(levels); },
            .workingFolder = setup_.WorkingFolder};
}

// What the downloads reach of the rest of the program.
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
    // As the frame's label does it, so that panel 0 names the program of the view shown.
    extensions.SwitchToFrame = [this](int frame) {
        if (frame == 2) {
            production_.ShowWorkFrame();
        } else {
            production_.ShowAccountingFrame();
        }
    };
    extensions.RestartCostMeasure = [this] { notes_.Totals().RestartCostMeasure(); };
    extensions.LoadNoteIntoEditor = [this](int note, ResumedNoteLines& lines) {
        const LoadedNote loaded = notes_.LoadNoteIntoEditor(note);
        if (loaded.Loaded) {
            lines.NoteLines = loaded.StagedNoteLines;
            lines.Program = loaded.Program;
        }
        return loaded.Loaded;
    };
    extensions.FillLotHeaderFields = [this](int note) { notes_.FillLotHeaderFields(note); };
    extensions.KeepLotHeader = [this] { notes_.KeepLotHeader(); };
    extensions.NoteList = [this] {
        return NoteListSelection(noteArchive_.ListNotes(), NoteListUse::Edit);
    };
    extensions.WriteLog = [this](std::string_view entry) { log_.WriteLog(entry); };
    extensions.SendColourProgram = [this](int slot) { colour_.SendColourProgram(slot); };
    programLoading_.SetExtensions(std::move(extensions));
}

void Workstation::ConnectLoop()
{
    NewProgramModel& editor = programs_.Editor();
    LoopExtensions& extensions = loop_.Extensions();
    extensions.TestFeed = [this] { weighingTests_.Feed(); };
    extensions.ColourSupervisionStep = [this] { colour_.ColourSupervisionStep(); };
    extensions.ProgramCount = [this] {
        return static_cast<int>(programStore_.ListPrograms().size());
    };
    extensions.EditorScrollBar1Position = [&editor] { return editor.MachineSpeed().Position; };
    extensions.EditorScrollBar2Position = [&editor] { return editor.FeedSpeed().Position; };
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
    extensions.RefreshTotals = [this] { notes_.Totals().RefreshTotals(); };
    extensions.EndOfLot = [this] { notes_.CloseLot(true); };
    extensions.TakeBinCodes = [this] { traceability_.TakeBinCodes(); };
    extensions.ApplyBinSignals = [this](std::string_view binFlag, std::string_view traceCount) {
        traceability_.ApplyBinSignals(binFlag, traceCount);
    };
    extensions.FinishedBin = [this] { return traceability_.FinishedBin(); };
    extensions.TraceabilityTick = [this] { traceability_.TraceabilityTick(); };
}

}  // namespace ortavel
