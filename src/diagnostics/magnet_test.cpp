/*
 * Keeps the magnet test view. A typed exit moves its up-down, and the field shows the position
 * zero-filled in 2. Each "Inizio" button asks the link to fire that exit in its mode. "Stop", and
 * the closing of the view, stop the unit and clear the status.
 */
#include "diagnostics/magnet_test.h"

#include "base/formats.h"
#include "link/cvx40.h"

namespace ortavel {

namespace {

constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr std::string_view kRunning = "Test in corso";

}  // namespace

bool MagnetTestModel::Type(std::string_view component, std::string_view text)
{
    if (component == "UscitaDin") {
        DynamicExit.TypeNumber(text);
        // The field shows the up-down's position rather than the text typed: at position 7 it
        // reads "07".
        UscitaDin = ZeroFilledNumber(DynamicExit.Position, 2);
        return true;
    }
    if (component == "UscitaStat") {
        StaticExit.TypeNumber(text);
        UscitaStat = ZeroFilledNumber(StaticExit.Position, 2);
        return true;
    }
    return false;
}

PressOutcome MagnetTestModel::Press(std::string_view button)
{
    if (button == "InizioDinamico") {
        Fire(kDynamic, DynamicExit);
        return PressOutcome::Done;
    }
    if (button == "InizioStatico") {
        Fire(kStatic, StaticExit);
        return PressOutcome::Done;
    }
    if (button == "Stop") {
        Close();
        return PressOutcome::Done;
    }
    return PressOutcome::NoSuchButton;
}

std::vector<ViewField> MagnetTestModel::Fields() const
{
    return {{"UscitaDin", UscitaDin}, {"UscitaStat", UscitaStat}, {"Stato", Stato}};
}

void MagnetTestModel::Open(cVX40* link)
{
    link_ = link;
    MagnetMode = 0;
    Stato.clear();
}

void MagnetTestModel::Fire(int mode, const UpDown& exit)
{
    if (link_ == nullptr) {
        return;
    }
    // Switching from dynamic to static, or back, sends a stop first. Pressing the same "Inizio"
    // again starts again without one.
    if (MagnetMode != mode) {
        link_->StopMagnetTest();
        MagnetMode = mode;
    }
    link_->StartMagnetTest(mode == kDynamic ? MagnetTest::Dynamic : MagnetTest::Static,
                           exit.Position);
    // The status is set once the request has been made, not from any reply of the unit.
    Stato = kRunning;
}

void MagnetTestModel::Close()
{
    if (link_ != nullptr) {
        link_->StopMagnetTest();
    }
    MagnetMode = 0;
    Stato.clear();
}

}  // namespace ortavel
