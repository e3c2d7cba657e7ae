// What the workstation knows of the control unit and its link: whether it answers, what its
// last status reply said, which board it is, which programs it was last seen holding, and what
// is owed to it (the initialisation block, the reset code, a speed command, new calibration
// constants). The supervision loop owns it: its status step records what the replies say and
// what went out. The others read it, and ask for things through the requests below, which the
// loop carries out at its next passes.
#pragma once

#include <string>
#include <string_view>

#include "link/reply_records.h"

namespace ortavel {

// The control unit's operating state as its status replies report it.
enum class ControlUnitState { Off, On, Standby, Encoder, Tare, Working };

constexpr int kNoProgram = 9999;

// The status request goes out on one pass in this many, so that the interface stays
// responsive: each request to a silent unit blocks for seconds.
constexpr int kPassesPerPoll = 12;

class UnitRecord {
public:
    // ---- What the others read ----------------------------------------------------------------

    bool UnitOn() const { return unitOn_; }  // the last status request was answered
    // Version and board type read since the unit was last off.
    bool BoardIdentified() const { return boardIdentified_; }
    ControlUnitState UnitState() const { return unitState_; }
    const rcStateMachine& Status() const { return status_; }  // the last decoded status reply
    int StateDigit() const { return stateDigit_; }            // the last state letter minus "0"
    const std::string& FirmwareVersion() const { return firmwareVersion_; }
    int BoardType() const { return boardType_; }  // derived from the board reply; 0 until read
    // The about view's firmware version and board type of the control unit.
    const std::string& firmboard() const { return firmboard_; }
    const std::string& typeboard() const { return typeboard_; }
    int PollCounter() const { return pollCounter_; }  // passes since the last status request
    // The next initialisation block carries the reset code.
    bool SendResetCode() const { return sendResetCode_; }
    // The initialisation block goes out at the next answered poll.
    bool ReinitRequested() const { return reinitRequested_; }
    // The programs the unit was last seen holding; kNoProgram before any, and after a request
    // that wants the next one it reports followed as new. Given by reference: the program menus
    // keep following them.
    const int& WorkProgram() const { return workProgram_; }
    const int& AccountingProgram() const { return accountingProgram_; }
    int SpeedsCountdown() const { return speedsCountdown_; }  // passes before SpeedCommand; 0 none
    const std::string& SpeedCommand() const { return speedCommand_; }  // the nine digits of "B"
    // The first and last three digits of the speed argument, kept for SpeedCommand.
    const std::string& FeedField() const { return feedField_; }
    const std::string& SpeedTail() const { return speedTail_; }
    // CalibrationData goes out with "(" at the next pass.
    bool PendingCalibration() const { return pendingCalibration_; }
    const std::string& CalibrationData() const { return calibrationData_; }

    // ---- What the others ask for ---------------------------------------------------------------

    // The installation settings go to the unit again.
    void RequestReinitialisation() { reinitRequested_ = true; }
    // The next initialisation block carries the reset code.
    void RequestResetCode() { sendResetCode_ = true; }
    // The settings changed: the unit is configured anew, and the work program it reports then
    // is followed as new, so that it gets its speeds again.
    void RequestReconfiguration();
    // A reset of the unit: it counts as off until the block with the reset code has gone out,
    // so the menus that need it wait, and the next work program it reports is followed as new.
    void RequestReset();
    // New calibration constants: a board from type 3 on takes them with "(" at the next pass,
    // an older one with the next initialisation block.
    void QueueCalibration(std::string data);
    // The speed command with this speed field between the feed and the tail last given to the
    // unit, to go out after so many passes. Until a work program has been followed there is
    // no feed nor tail: the bare field is kept, and nothing more is sent for it.
    void QueueSpeedCommand(std::string_view speedField, int passes);

    // ---- The loop's own ------------------------------------------------------------------------

    // Start-up knows nothing of the unit, whatever passes ran while it asked the operator
    // something: off, unidentified, holding no program, owed no reset.
    void ForgetUnit();
    // Counts a pass; true, and counting starts again, when the status request is due.
    bool CountPollPass();
    void RecordNoReply();
    void RecordReply(const rcStateMachine& status);
    void RecordState(ControlUnitState state) { unitState_ = state; }
    // StateDigit follows the state letter of the last reply, when it had one.
    void RecordStateDigit();
    // The version the unit gave (empty: an old board that has none) and its board type.
    void RecordIdentification(const std::string& version, int boardType);
    // A unit that stopped answering may come back as another board.
    void ForgetBoardWhileOff();
    void InitialisationSent() { reinitRequested_ = false; }
    void ResetCodeSent() { sendResetCode_ = false; }
    void FollowWorkProgram(int program) { workProgram_ = program; }
    void FollowAccountingProgram(int program) { accountingProgram_ = program; }
    // The feed field given to the unit with a work program followed; the tail goes as zeros.
    void KeepFeedField(std::string feed);
    void CountDownSpeedCommand() { --speedsCountdown_; }
    void SpeedCommandSent() { speedsCountdown_ = 0; }
    void CalibrationSent() { pendingCalibration_ = false; }

private:
    bool unitOn_ = false;
    bool boardIdentified_ = false;
    ControlUnitState unitState_ = ControlUnitState::Off;
    rcStateMachine status_;
    int stateDigit_ = 0;
    std::string firmwareVersion_ = "-----";
    int boardType_ = 0;
    std::string firmboard_ = "non rilevata";
    std::string typeboard_;
    int pollCounter_ = 1;
    bool sendResetCode_ = false;
    bool reinitRequested_ = false;
    int workProgram_ = kNoProgram;
    int accountingProgram_ = kNoProgram;
    int speedsCountdown_ = 0;
    std::string speedCommand_;
    std::string feedField_;
    std::string speedTail_;
    bool pendingCalibration_ = false;
    std::string calibrationData_;
};

}  // namespace ortavel
