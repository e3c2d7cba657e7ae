// The production frames as the supervision loop and the downloads drive them. The production
// display answers both roles; tests record the calls.
#pragma once

#include <string_view>

namespace ortavel {

// What the frames show of the programs and the lot.
class ProductionView {
public:
    // Status panel 0: the number and name of a program.
    virtual void ShowProgramName(int program) = 0;
    // Fills the work view from WorkProgram and loads that program into the program editor.
    virtual void ShowWorkProgram() = 0;
    // Fills the accounting view from AccountingProgram and loads it into the program editor.
    virtual void ShowAccountingProgram() = 0;
    // Writes the production totals of both views.
    virtual void ShowProduction() = 0;
    // BollaNum of both production frames.
    virtual void ShowNoteNumber(std::string_view text) = 0;
    // The production frame on show: 1 accounting, 2 work.
    virtual int VisibleFrame() const = 0;
    // Shows production frame 1 or 2 as its label does.
    virtual void SwitchToFrame(int frame) = 0;

protected:
    ~ProductionView() = default;
};

// The machine's gauges on the frames.
class MachineGauges {
public:
    // Puts the accounting view's speed bar at a position, 0 to 255; when that moves the bar,
    // the bar's change handling runs (the other bar, the percentages, the speed command).
    virtual void MoveSpeedBar(int position) = 0;
    // The frames' copies of the cup number and the feed-block warning, on change.
    virtual void ShowCupNumber(std::string_view cupNumber) = 0;
    virtual void ShowFeedBlockWarning(bool visible) = 0;

protected:
    ~MachineGauges() = default;
};

}  // namespace ortavel
