/*
 * Keeps the workstation's record of the control unit. Other parts' requests set flags and clear
 * the followed programs; the loop's record calls update the link state from each reply or silence,
 * then clear the flags once sent. The poll counter spaces status requests, and the speed countdown
 * delays the speed command.
 */
#include "supervision/unit_record.h"

#include <utility>

namespace ortavel {

namespace {

// The about view names board types up to this one; another keeps the name shown before.
constexpr int kLastNamedBoard = 4;
// Boards from this type on take calibration constants on their own.
constexpr int kFirstCalibrationBoard = 3;

}  // namespace

// Clearing the work program makes the next reported one differ from it, so that one is followed as
// new.
void UnitRecord::RequestReconfiguration()
{
    reinitRequested_ = true;
    workProgram_ = kNoProgram;
}

// Marking the unit off makes RefusedWhileUnitOff refuse until a reply sets it on again.
void UnitRecord::RequestReset()
{
    sendResetCode_ = true;
    reinitRequested_ = true;
    unitOn_ = false;
    workProgram_ = kNoProgram;
}

void UnitRecord::QueueCalibration(std::string data)
{
    calibrationData_ = std::move(data);
    if (boardType_ >= kFirstCalibrationBoard) {
        pendingCalibration_ = true;
    } else {
        reinitRequested_ = true;
    }
}

void UnitRecord::QueueSpeedCommand(std::string_view speedField, int passes)
{
    speedCommand_ = feedField_;
    speedCommand_ += speedField;
    speedCommand_ += speedTail_;
    // With feed "123" and the zero tail, field "456" gives "123456000"; with both empty the
    // countdown keeps its value, so nothing new is scheduled.
    if (!feedField_.empty() || !speedTail_.empty()) {
        speedsCountdown_ = passes;
    }
}

void UnitRecord::ForgetUnit()
{
    firmwareVersion_ = "-----";
    boardIdentified_ = false;
    unitOn_ = false;
    sendResetCode_ = false;
    stateDigit_ = 0;
    workProgram_ = kNoProgram;
    accountingProgram_ = kNoProgram;
    pollCounter_ = 1;
}

bool UnitRecord::CountPollPass()
{
    // The counter runs from 1 to 12, so eleven passes return false and the twelfth returns true.
    if (pollCounter_ < kPassesPerPoll) {
        ++pollCounter_;
        return false;
    }
    pollCounter_ = 1;
    return true;
}

void UnitRecord::RecordNoReply()
{
    unitOn_ = false;
    unitState_ = ControlUnitState::Off;
}

void UnitRecord::RecordReply(const rcStateMachine& status)
{
    unitOn_ = true;
    status_ = status;
}

void UnitRecord::RecordStateDigit()
{
    if (!status_.StateLetter.empty()) {
        stateDigit_ = status_.StateLetter[0] - '0';
    }
}

void UnitRecord::RecordIdentification(const std::string& version, int boardType)
{
    boardIdentified_ = true;
    // An empty version leaves firmboard_ as it was, and a type outside 0..4 leaves typeboard_ as
    // it was.
    firmwareVersion_ = "old board";
    if (!version.empty()) {
        firmwareVersion_ = version;
        firmboard_ = version;
    }
    boardType_ = boardType;
    if (boardType_ >= 0 && boardType_ <= kLastNamedBoard) {
        typeboard_ = BoardTypeName(boardType_);
    }
}

void UnitRecord::ForgetBoardWhileOff()
{
    if (!unitOn_) {
        boardIdentified_ = false;
    }
}

void UnitRecord::KeepFeedField(std::string feed)
{
    feedField_ = std::move(feed);
    speedTail_ = "000";
}

}  // namespace ortavel
