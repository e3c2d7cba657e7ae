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

    // The remote technician watches the oscilloscope from afar.
    weighingTests_.SetRemoteTraceSink(
        [this](const rcTracciaGrafica& trace) { return remote_.TakeTrace(trace); });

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

// The program flows reach the archive, the downloads, the colour unit and the display.
bool Workstation::NoteUsesProgram(int program) const
{
    return noteArchive_.NoteUsesProgram(program);
}

void Workstation::ProgramChanged(int program, bool work, bool accounting)
{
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
}

// The limits themselves are in the editor's program, which the colour sends take.
void Workstation::ColourLimitsConfirmed(const ColourLimitValues&)
{
    colour_.ProgramConfirmedInEditor();
}

void Workstation::FeedPositionChanged(int feedPosition)
{
    production_.MoveSpeedBar(feedPosition);
}

void Workstation::SendSpeeds(std::string_view nineDigits)
{
    if (link_) {
        link_->SendSpeeds(nineDigits);
    }
}

void Workstation::WeightUnitChanged()
{
    production_.ShowWeightUnit();
}

// A restore brings new settings: they are read again and the unit is configured anew with them
// at its next poll.
void Workstation::ReloadSettings()
{
    LoadSettings();
    OfferLegacyImport();
}

void Workstation::ResetUnit()
{
    state_.Unit.RequestResetCode();
}

void Workstation::ReinitialiseUnit()
{
    state_.Unit.RequestReinitialisation();
}

bool Workstation::NoteContinued() const
{
    return state_.Lot.ContinuesArchivedNote();
}

void Workstation::RestartBinReader()
{
    StartBinReader();
}

// The help opens in the system's viewer when the program runs with one.
bool Workstation::OpenHelp(const std::filesystem::path& page)
{
    if (!setup_.OpenHelp) {
        return false;
    }
    setup_.OpenHelp(page);
    return true;
}

std::string Workstation::ColourUnitInformation()
{
    return colour_.UnitInformation();
}

// The remote technician reloads as the menu does and reads the panels back.
void Workstation::ReloadWorkProgram(int program)
{
    programLoading_.LoadWorkProgramIntoUnit(program);
}

std::string Workstation::PanelText(int panel) const
{
    return ui_.Panel(panel);
}

std::string Workstation::ProgramPath() const
{
    return setup_.ProgramPath.string();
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
            .settings = settings_,
            .link = [this] { return colour_.Link(); },
            .programLimits =
                [this] {
                    const ColourProgram classes = ColourProgramOf(program_, false);
                    return ColourProgramLimits{.MinimumLimit = classes.MinimumLimit,
                                               .BandShift = classes.BandShift,
                                               .FacetLimit = classes.FacetLimit};
                }};
}

ColourStatusContext Workstation::ColourStatusLinks()
{
    return {.ui = ui_,
            .settings = settings_,
            .link = [this] { return colour_.Link(); },
            .replies = [this]() -> const ColourUnitReplies& { return colour_.Replies(); },
            .levelsChanged = [this](const ColourLevels& levels) { colourVideo_.SetLevels(levels); },
            .workingFolder = setup_.WorkingFolder};
}

// What the loop and the downloads reach of the rest of the program.
void Workstation::TakeBinCodes()
{
    traceability_.TakeBinCodes();
}

void Workstation::ColourSupervisionStep()
{
    colour_.ColourSupervisionStep();
}

bool Workstation::TransferRunning() const
{
    return programLoading_.TransferRunning();
}

void Workstation::TransferStep()
{
    programLoading_.TransferStep();
}

void Workstation::TestFeed()
{
    weighingTests_.Feed();
}

int Workstation::FinishedBin() const
{
    return traceability_.FinishedBin();
}

void Workstation::EndOfLot()
{
    notes_.CloseLot(true);
}

void Workstation::TraceabilityTick()
{
    traceability_.TraceabilityTick();
}

void Workstation::ApplyBinSignals(std::string_view binFlag, std::string_view traceCount)
{
    traceability_.ApplyBinSignals(binFlag, traceCount);
}

void Workstation::LoadWorkProgramIntoUnit(int program)
{
    programLoading_.LoadWorkProgramIntoUnit(program);
}

void Workstation::LoadNoteIntoUnit(int note)
{
    programLoading_.LoadNoteIntoUnit(note);
}

int Workstation::ProgramCount() const
{
    return static_cast<int>(programStore_.ListPrograms().size());
}

void Workstation::ShowProgramName(int program)
{
    production_.ShowProgramName(program);
}

void Workstation::ShowWorkProgram()
{
    production_.ShowWorkProgram();
}

void Workstation::ShowAccountingProgram()
{
    production_.ShowAccountingProgram();
}

void Workstation::ShowProduction()
{
    production_.ShowProduction();
}

void Workstation::RefreshTotals()
{
    notes_.Totals().RefreshTotals();
}

int Workstation::EditorScrollBar1Position() const
{
    return programs_.Editor().MachineSpeed().Position;
}

int Workstation::EditorScrollBar2Position() const
{
    return programs_.Editor().FeedSpeed().Position;
}

void Workstation::MoveSpeedBar(int position)
{
    production_.MoveSpeedBar(position);
}

void Workstation::ShowCupNumber(const std::string& cupNumber)
{
    production_.ShowCupNumber(cupNumber);
}

void Workstation::ShowFeedBlockWarning(bool visible)
{
    production_.ShowFeedBlockWarning(visible);
}

void Workstation::ReadWorkState(WorkStateRestored& restored)
{
    LoadWorkState(setup_.WorkingFolder, restored);
}

bool Workstation::LoadNoteIntoEditor(int note, ResumedNoteLines& lines)
{
    const LoadedNote loaded = notes_.LoadNoteIntoEditor(note);
    if (loaded.Loaded) {
        lines.NoteLines = loaded.StagedNoteLines;
        lines.Program = loaded.Program;
    }
    return loaded.Loaded;
}

void Workstation::FillLotHeaderFields(int note)
{
    notes_.FillLotHeaderFields(note);
}

void Workstation::ShowNoteNumber(std::string_view text)
{
    production_.ShowNoteNumber(std::string(text));
}

void Workstation::SendColourProgram(int slot)
{
    colour_.SendColourProgram(slot);
}

int Workstation::VisibleFrame() const
{
    return mainWindow_.VisibleFrame;
}

// As the frame's label does it, so that panel 0 names the program of the view shown.
void Workstation::SwitchToFrame(int frame)
{
    if (frame == 2) {
        production_.ShowWorkFrame();
    } else {
        production_.ShowAccountingFrame();
    }
}

void Workstation::RestartCostMeasure()
{
    notes_.Totals().RestartCostMeasure();
}

ListSelection Workstation::NoteList()
{
    return NoteListSelection(noteArchive_.ListNotes(), NoteListUse::Edit);
}

void Workstation::WriteLog(std::string_view entry)
{
    log_.WriteLog(entry);
}

void Workstation::KeepLotHeader()
{
    notes_.KeepLotHeader();
}

}  // namespace ortavel
