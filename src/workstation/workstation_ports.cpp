// The ports the program flows and a restore reach across the parts with: a saved program goes
// to the unit, the colour unit and the frames; a restore touches the settings, the unit, the
// lot and the lot database.
#include "workstation/start_up_files.h"
#include "workstation/workstation.h"

namespace ortavel {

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
    if (cVX40* link = unit_.Link()) {
        link->SendSpeeds(nineDigits);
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
    OfferLegacyImport(ui_, settings_, setup_.WorkingFolder);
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

}  // namespace ortavel
