// What the main window knows about the control unit and the lot in progress.
#pragma once

#include <string>

#include "link/reply_records.h"
#include "supervision/colour_unit_record.h"
#include "supervision/test_session.h"

namespace ortavel {

// The control unit's operating state as its status replies report it.
enum class ControlUnitState { Off, On, Standby, Encoder, Tare, Working };

constexpr int kNoProgram = 9999;

// TestScreen while an exchange of the workstation's own (a reload, the totals, magnet
// regulation, the tare table) keeps the status polling off the line.
constexpr int kOwnExchangeScreen = 99;

struct SupervisionState {
    std::string FirmwareVersion = "-----";
    bool UnitOn = false;           // the last status request was answered
    bool BoardIdentified = false;  // version and board type read since the unit was last off
    bool SendResetCode = false;    // the next initialisation block carries the reset code
    bool NoteOpen = false;
    int ResumedNote = 0;
    // An archived note that names no program: it cannot go into the unit, so the reload rule
    // leaves it alone instead of sending empty programs at every poll. 0 none.
    int NoteWithoutProgram = 0;
    int StateDigit = 0;  // the last state letter minus "0"
    int WorkProgram = kNoProgram;
    int AccountingProgram = kNoProgram;
    int PollCounter = 1;  // passes since the last status request, 1 to 12
    int PreviousWorkProgram = 0;
    double StartMinutes = 0;  // start time, minutes since the stored times' epoch
    ControlUnitState UnitState = ControlUnitState::Off;

    rcStateMachine Status;  // copy of the last decoded status reply
    int BoardType = 0;      // derived from the board reply; 0 until read
    // The program numbers restored from the work state; 0 when none.
    int RestoredProgram = 0;
    int RestoredAccountingProgram = 0;
    bool ReinitRequested = false;  // send the initialisation block at the next answered poll
    int SpeedsCountdown = 0;       // passes before SpeedCommand goes out; 0 none pending
    std::string SpeedCommand;      // the nine digits of "B"
    // The first and last three digits of the speed argument, kept for SpeedCommand.
    std::string FeedField;
    std::string SpeedTail;
    // Programs whose download the operator gave up: the unit may already report one from the
    // lines it got, but it holds only part of it, so it is never followed as loaded. 0 none.
    int AbandonedWorkProgram = 0;
    int AbandonedAccountingProgram = 0;
    bool PendingCalibration = false;  // send CalibrationData with "(" at the next pass
    std::string CalibrationData;

    // The about view's firmware version and board type of the control unit.
    std::string firmboard = "non rilevata";
    std::string typeboard;

    // The test that holds the unit, and whether the technician's test closes its menus.
    TestSession Tests;
    // The colour unit's hold-off, counted by the colour system.
    ColourUnitRecord Colour;
};

}  // namespace ortavel
