// What the main window knows about the control unit and the lot in progress.
#pragma once

#include <string>

namespace ortavel {

// The control unit's operating state as its status replies report it.
enum class ControlUnitState { Off, On, Standby, Encoder, Tare, Working };

constexpr int kNoProgram = 9999;

struct SupervisionState {
    int ColourHoldOff = 50;
    std::string FirmwareVersion = "-----";
    bool UnitOn = false;
    bool BoardIdentified = false;
    bool SendResetCode = false;
    bool NoteOpen = false;
    int ResumedNote = 0;
    int StateDigit = 0;
    int WorkProgram = kNoProgram;
    int AccountingProgram = kNoProgram;
    int TestScreen = 0;
    int PollCounter = 1;
    int PreviousWorkProgram = 0;
    double StartMinutes = 0;  // start time, minutes since the stored times' epoch
    ControlUnitState UnitState = ControlUnitState::Off;
};

}  // namespace ortavel
