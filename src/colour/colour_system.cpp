#include "colour/colour_system.h"

#include <algorithm>
#include <utility>

#include "archive/grading_program.h"
#include "archive/program_store.h"
#include "colour/colour_program_record.h"
#include "colour/colour_status_text.h"
#include "colour/wake_up.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "operator/ui_port.h"
#include "platform/udp_datagram.h"
#include "supervision/supervision_state.h"

namespace ortavel {

namespace {

// The link status from which the unit has its encoder, video and colour stage configured.
constexpr int kColourConfigured = 7;

// Encoder, video and colour configured, with or without a program: 7 or 15.
bool UnitConfigured(int status)
{
    return status < kColourStatusUpdating && (status & kColourConfigured) == kColourConfigured;
}

bool NothingReceived(const UnitInfo& info)
{
    return std::all_of(info.Bytes.begin(), info.Bytes.end(),
                       [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace

ColourSystem::ColourSystem(ColourSystemContext context) : context_(std::move(context)) {}

ColourSystem::~ColourSystem() = default;

void ColourSystem::WakeColourUnit()
{
    if (!context_.config.ColourEnabled) {
        return;
    }
    const auto failed =
        SendUdpDatagram(context_.platform.WakeUpAddress, context_.platform.WakeUpPort,
                        WakeUpDatagram(context_.config.ColourUnitMac));
    for (const std::string& step : failed) {
        context_.ui.ShowMessage(MessageKind::Error, step);
    }
}

// The link is made once; while the unit is not up it keeps trying to connect, so a unit woken
// a moment ago comes up by itself once it has booted.
void ColourSystem::StartColourLink()
{
    if (!context_.config.ColourEnabled) {
        return;
    }
    link_ =
        context_.links.MakeLink(context_.config.ColourUnitAddress, context_.platform.ColourPort);
    if (!link_) {
        return;
    }
    if (views_ != nullptr) {
        views_->LevelsStarted(ColourLevelsOf(context_.config.Colour));
    }
    link_->SetStatusPeriod(kColourStatusPeriod);
}

void ColourSystem::ColourSupervisionStep()
{
    if (!context_.config.ColourEnabled) {
        return;
    }
    const int status = link_ ? ShowStatusAndConfigure() : kColourUnitUnreachable;
    if (link_) {
        NoteSilentUnit();
    }
    context_.state.Colour.CountDownHoldOff();
    if (link_) {
        CheckProgram(status);
    }
    if (views_ != nullptr) {
        views_->ServiceViews();
    }
    if (informationOpen_) {
        FillInternalInformation();
        context_.ui.ViewChanged(information_);
    }
}

// A unit that takes the connection but never says what it is gets a new connection every few
// seconds, for as long as it stays so: the log says so once, not at every attempt.
void ColourSystem::NoteSilentUnit()
{
    if (silentUnitNoted_ || link_->InformationTimeOuts() == 0) {
        return;
    }
    silentUnitNoted_ = true;
    context_.log.WriteLog(
        "Centralina colore: nessuna risposta alla richiesta di informazioni, nuova "
        "connessione\r\n");
}

// The unit is configured a step at a time, each step once the unit reports the one before it
// done: the encoder, then (after the operator confirms the video settings in their view) the
// windows and levels.
int ColourSystem::ShowStatusAndConfigure()
{
    const int status = link_->LinkStatus();
    if (const auto text = ColourStatusText(status)) {
        context_.ui.SetPanel(kColourStatusPanel, *text, PanelAlignment::Left);
    }
    if (context_.state.Colour.ColourHoldOff() != 0) {
        return status;
    }
    const ColourSettings& settings = context_.config.Colour;
    if (status == 0 || status == 6) {
        link_->SendEncoderSettings(EncoderSettingsOf(settings));
    } else if (status == 3) {
        link_->SendColourWindows(ColourWindowsOf(settings));
        link_->SendColourLevels(ColourLevelsOf(settings));
    }
    return status;
}

// A unit whose colour stage holds another program than the work program gets the work
// program's colour classes, at most once every kColourProgramHoldOff passes. While the work
// program is unknown, or missing from the store, there are no classes to give and nothing is
// sent. The program waits for the unit's configuration (the status shows encoder, video and
// colour set up, nothing being sent): the hold-off it starts would otherwise hold back the
// configuration step for ever, as with an encoder lost (status 6) next to a configured colour
// stage.
void ColourSystem::CheckProgram(int status)
{
    int notConnected = 0;
    if (!link_->IsConnected(notConnected)) {
        return;
    }
    replies_.Encoder = link_->GetEncoderStatus();
    replies_.Video = link_->GetVideoStatus();
    replies_.Colour = link_->GetColourStatus();
    SupervisionState& state = context_.state;
    if (!UnitConfigured(status) || replies_.Colour.Configured == 0 ||
        replies_.Colour.Program == state.Unit.WorkProgram() || state.Colour.ColourHoldOff() != 0) {
        return;
    }
    state.Colour.HoldOffFor(kColourProgramHoldOff);
    GradingProgram work;
    if (context_.store.LoadProgram(state.Unit.WorkProgram(), work)) {
        ColourProgram record = ColourProgramOf(work, programEdited_);
        link_->SendColourProgram(kColourProgramSlot, record);
    }
}

void ColourSystem::HaltColourUnit()
{
    if (!context_.ui.Ask(MessageKind::Information, "Spegnere sistema Colore", DefaultAnswer::Yes)) {
        context_.ui.CloseMainWindow();
        return;
    }
    if (context_.readiness == nullptr) {
        context_.ui.CloseMainWindow();
        return;
    }
    // A second "Fine" while a session runs starts over: the unit may not have been up for the
    // first one.
    halt_ =
        std::make_unique<HaltSession>(*context_.readiness, context_.gate, [this](bool unitHalted) {
            if (unitHalted) {
                context_.ui.CloseMainWindow();
            }
        });
    halt_->Start(context_.config.ColourUnitAddress, context_.platform.ColourTelnetPort);
}

void ColourSystem::StopColourLink()
{
    link_.reset();
}

std::string ColourSystem::ColourUnitInformation()
{
    if (!context_.config.ColourEnabled) {
        return std::string(kColourNotEnabled);
    }
    if (!link_) {
        return std::string(kColourUnitUnknown);
    }
    const UnitInfo info = link_->GetUnitInfo();
    return NothingReceived(info) ? std::string(kColourUnitUnknown) : UnitInfoText(info);
}

void ColourSystem::SendColourProgram(int slot)
{
    if (!context_.config.ColourEnabled || !link_) {
        return;
    }
    link_->SendColourProgram(static_cast<std::uint16_t>(slot),
                             ColourProgramOf(context_.editorProgram, programEdited_));
}

void ColourSystem::SendColourProgramWhenConfigured(int slot)
{
    if (link_ && link_->LinkStatus() >= kColourConfigured) {
        SendColourProgram(slot);
    }
}

void ColourSystem::ShowInternalInformation()
{
    FillInternalInformation();
    informationOpen_ = true;
    context_.ui.RunModalView(information_);
    informationOpen_ = false;
}

// Without a link the numbers say so: the unit counts as unreachable and not connected.
void ColourSystem::FillInternalInformation()
{
    int notConnected = 0;
    const bool connected = link_ && link_->IsConnected(notConnected);
    information_.Fill(link_ ? link_->LinkStatus() : kColourUnitUnreachable, connected,
                      context_.state.Colour.ColourHoldOff());
}

bool ColourSystem::UnitReachable() const
{
    return link_ && (link_->LinkStatus() & kColourUnitUnreachable) == 0;
}

}  // namespace ortavel
