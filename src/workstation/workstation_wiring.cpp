// What each part reaches of the others: the Workstation's side of the ports the parts are built
// with. The parts are built floor by floor and never include a part above them, so whatever a
// lower part needs from a higher one is a port, implemented here, one short function each.
#include "archive/work_state.h"
#include "colour/colore4l.h"
#include "colour/colour_program_record.h"
#include "notes/note_menus.h"
#include "workstation/workstation.h"

namespace ortavel {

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

void Workstation::ArchiveCleared()
{
    lotDatabase_.Recorder().ArchiveChanged();
}

void Workstation::RestartBinReader()
{
    StartBinReader();
}

// The help opens in the system's viewer when the program runs with one.
bool Workstation::OpenHelp(const std::filesystem::path& page)
{
    return setup_.Desktop != nullptr && setup_.Desktop->OpenHelp(page);
}

std::string Workstation::ColourUnitInformation()
{
    return colour_.UnitInformation();
}

int Workstation::QueuedReaderLines() const
{
    return binReader_ ? binReader_->PendingCount() : 0;
}

std::string Workstation::TakeReaderLine()
{
    return binReader_ ? binReader_->TakeLine() : std::string();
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

// The operator's consent to remote assistance; the status bar says until when.
void Workstation::ToggleRemoteAssistance()
{
    remote_.ToggleConsent(setup_.Clock());
    ui_.ShowRemoteAssistance(remote_.Consent().StatusText());
}

// The colour unit's link is made by the start-up; its socket events enter through the gate.
ColourSystemContext Workstation::MakeColourContext()
{
    return {.ui = ui_,
            .config = config_,
            .platform = platform_,
            .state = state_,
            .store = programStore_,
            .editorProgram = program_,
            .ports = *this,
            .log = log_,
            .gate = gate_,
            .readiness = setup_.Readiness};
}

std::unique_ptr<ColourLink> Workstation::MakeLink(const std::string& address, int port)
{
    auto link = std::make_unique<Colore4L>(address, port);
    link->Resume();
    link->Open();
    return link;
}

// The colour step feeds the open colour views, the video views first.
void Workstation::ServiceColourViews()
{
    colourVideo_.Service();
    colourStatus_.Service();
}

// The levels of the start-up go to the synchronised view, which starts on line 1.
void Workstation::ColourLevelsStarted(const ColourLevels& levels)
{
    colourVideo_.SetLevels(levels);
    colourVideo_.SelectSyncLine(1);
}

ColourProgramLimits Workstation::ProgramLimits() const
{
    const ColourProgram classes = ColourProgramOf(program_, false);
    return {.MinimumLimit = classes.MinimumLimit,
            .BandShift = classes.BandShift,
            .FacetLimit = classes.FacetLimit};
}

// The colour views reach the unit through the colour system; the levels the general view gives
// the unit also go to the synchronised view.
ColourVideoContext Workstation::MakeColourVideoContext()
{
    return {.ui = ui_, .settings = settings_, .unit = colour_, .programLimits = *this};
}

ColourStatusContext Workstation::MakeColourStatusContext()
{
    return {.ui = ui_,
            .settings = settings_,
            .unit = colour_,
            .levelsChanged = colourVideo_,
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
    notes_.CloseLot(LotEnd::ByCountdown);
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

void Workstation::ReadNextTotalsClass()
{
    notes_.Totals().ReadNextClassWhenDue();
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
