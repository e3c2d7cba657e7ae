// What the loop tells the unit about itself: the board identification on the first answered
// poll after the unit was off, and the initialisation block (tare delay, magnet type,
// installation settings, magnet timings, encoder direction, reset code) whenever the unit is
// freshly on or a re-initialisation was asked for.
#include "supervision/supervision_loop.h"

namespace ortavel {

namespace {

// Board types that take a tare delay, and those that also report their encoder direction;
// the rest of the range is no board this program knows.
constexpr int kFirstTareDelayBoard = 1;
constexpr int kFirstRotationBoard = 2;
constexpr int kLastIdentifiedBoard = 9;
// Board types from this one on take the magnet type in the initialisation block.
constexpr int kFirstMagnetTypeBoard = 2;

constexpr int kCounterClockwise = 0;
constexpr int kClockwise = 1;

}  // namespace

// A version request that fails leaves the board unidentified, to be asked again at the next
// poll; the tare delay and the rotation check still go out for the board type known so far.
void SupervisionLoop::Identify(cVX40& link)
{
    if (state_.Unit.BoardIdentified()) {
        return;
    }
    if (link.RequestVersion()) {
        const std::string version = link.FirmwareVersion();
        state_.Unit.RecordIdentification(version, link.RequestBoardType() ? link.BoardType() : 0);
    }
    const int board = state_.Unit.BoardType();
    if (board >= kFirstTareDelayBoard && board <= kLastIdentifiedBoard) {
        link.SetTareDelay(config_.TareDelay);
    }
    if (board >= kFirstRotationBoard && board <= kLastIdentifiedBoard && link.VersionKnown()) {
        CheckEncoderRotation(link);
    }
}

// Where the unit's direction differs from the installation's, the unit is sent the direction
// it already reports, which leaves it as it is; the installation's direction reaches the unit
// through the initialisation block.
void SupervisionLoop::CheckEncoderRotation(cVX40& link)
{
    if (!link.RequestRotation()) {
        return;
    }
    if (link.RotationFlag() == kCounterClockwise) {
        SetPanel(kMessagePanel, "set Encoder antiorario", PanelAlignment::Right);
        if (config_.EncoderRightHand) {
            link.SetRotation(kCounterClockwise);
        }
    } else {
        SetPanel(kMessagePanel, "set Encoder orario", PanelAlignment::Right);
        if (!config_.EncoderRightHand) {
            link.SetRotation(kClockwise);
        }
    }
}

// A unit in state "0" has just been switched on and knows nothing of the installation: it is
// told again on every poll that finds it there.
bool SupervisionLoop::InitialisationDue() const
{
    return state_.Unit.Status().StateLetter == "0" || state_.Unit.ReinitRequested();
}

void SupervisionLoop::SendInitialisationBlock(cVX40& link)
{
    if (state_.Unit.BoardType() >= kFirstTareDelayBoard) {
        link.SetTareDelay(config_.TareDelay);
    }
    if (state_.Unit.BoardType() >= kFirstMagnetTypeBoard) {
        link.SetMagnetType(config_.ThreeStep);
    }
    link.SendInstallationSettings(config_.ControlUnitConfigString);
    // The strings are kept in line order, "@1" to "@4".
    for (const std::string& magnetString : config_.MagnetString) {
        link.SendMagnetString(magnetString);
    }
    state_.Unit.InitialisationSent();
    if (link.VersionKnown()) {
        link.SetRotation(config_.EncoderRightHand ? kClockwise : kCounterClockwise);
    }
    if (state_.Unit.SendResetCode()) {
        link.SendResetCode();
        state_.Unit.ResetCodeSent();
    }
    parts_.production.ShowProduction();
    log_.WriteLog("init Ov7 board\r\n");
}

}  // namespace ortavel
