// What the main window knows about the control unit and the lot in progress.
#pragma once

#include <string>

#include "link/reply_records.h"
#include "supervision/colour_unit_record.h"
#include "supervision/lot_record.h"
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
    int StateDigit = 0;  // the last state letter minus "0"
    int WorkProgram = kNoProgram;
    int AccountingProgram = kNoProgram;
    int PollCounter = 1;  // passes since the last status request, 1 to 12
    ControlUnitState UnitState = ControlUnitState::Off;

    rcStateMachine Status;  // copy of the last decoded status reply
    int BoardType = 0;      // derived from the board reply; 0 until read
    bool ReinitRequested = false;  // send the initialisation block at the next answered poll
    int SpeedsCountdown = 0;       // passes before SpeedCommand goes out; 0 none pending
    std::string SpeedCommand;      // the nine digits of "B"
    // The first and last three digits of the speed argument, kept for SpeedCommand.
    std::string FeedField;
    std::string SpeedTail;
    bool PendingCalibration = false;  // send CalibrationData with "(" at the next pass
    std::string CalibrationData;

    // The about view's firmware version and board type of the control unit.
    std::string firmboard = "non rilevata";
    std::string typeboard;

    // The test that holds the unit, and whether the technician's test closes its menus.
    TestSession Tests;
    // The lot in progress, kept by the notes and program loading.
    LotRecord Lot;
    // The colour unit's hold-off, counted by the colour system.
    ColourUnitRecord Colour;
};

}  // namespace ortavel
