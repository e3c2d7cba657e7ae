#include "colour/colour_video.h"

#include "colour/colour_settings_store.h"
#include "config/settings_service.h"

namespace ortavel {

namespace {

// Passes between automatic frame requests.
constexpr int kRefreshPasses = 10;

}  // namespace

ColourVideo::ColourVideo(ColourVideoContext context)
    : ui_(context.ui),
      settings_(context.settings),
      config_(settings_.Config()),
      unit_(context.unit),
      programLimits_(context.programLimits),
      direct_(ui_, [this] { RequestDirect(); }),
      sync_(ui_, [this] { RequestSync(sync_.LockFruit()); })
{
}

void ColourVideo::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::AssistenzaColoreVideoDiretto, [this] { VideoDirettoClick(); });
    menus.Add(MenuItem::AssistenzaColoreVideoSincronizzato, [this] { VideoSyncronizzatoClick(); });
}

void ColourVideo::SetLevels(const ColourLevels& levels)
{
    sync_.SetLevels(levels);
}

void ColourVideo::SelectSyncLine(int line)
{
    sync_.SelectLine(line);
}

void ColourVideo::RequestDirect()
{
    if (ColourLink* link = unit_.Link()) {
        link->RequestDirectVideo(direct_.Channel());
    }
}

// With "Aggancio alla tazza" the unit follows the fruit of the last frame, so the next such
// request waits until that frame has arrived.
void ColourVideo::RequestSync(bool sameFruit)
{
    ColourLink* link = unit_.Link();
    if (link == nullptr) {
        return;
    }
    const int line = sync_.Line() - 1;
    if (sameFruit) {
        frameReceived_ = false;
        link->RequestSyncVideoSameFruit(line);
    } else {
        link->RequestSyncVideo(line);
    }
}

// The view works on copies: the settings change only when the operator confirms the moved
// windows on closing. The direct view takes the levels of the settings, which its own
// confirmation may have changed since the unit was last given them.
void ColourVideo::VideoDirettoClick()
{
    const ColourProgramLimits limits = programLimits_.ProgramLimits();
    direct_.Open(config_.Colour, {limits.MinimumLimit, limits.BandShift});
    RequestDirect();
    open_ = OpenView::Direct;
    ui_.RunModalView(direct_);
    open_ = OpenView::None;
    if (direct_.WindowsModified() &&
        ui_.Ask(MessageKind::Information, "Finestre Modificate devo aggiornare il sistema Colore?",
                DefaultAnswer::Yes)) {
        ConfirmWindows();
    }
}

// The levels reach the unit with its next levels record; the windows go now.
void ColourVideo::ConfirmWindows()
{
    const DirectConfirmation confirmation = direct_.Confirmed(config_.Colour);
    if (!confirmation.Settings) {
        ui_.ShowMessage(MessageKind::Error, confirmation.Error);
        return;
    }
    if (ColourLink* link = unit_.Link()) {
        link->SendColourWindows(ColourWindowsOf(*confirmation.Settings));
    }
    StoreColourSettings(settings_, ui_, *confirmation.Settings);
}

// Closing the view resets the link, which ends a stream still on its way.
void ColourVideo::VideoSyncronizzatoClick()
{
    frameReceived_ = false;
    RequestSync(false);
    open_ = OpenView::Sync;
    ui_.RunModalView(sync_);
    open_ = OpenView::None;
    if (ColourLink* link = unit_.Link()) {
        link->ResetLink();
    }
}

void ColourVideo::Service()
{
    ColourLink* link = unit_.Link();
    if (open_ == OpenView::Direct) {
        ServiceDirect(link);
    } else if (open_ == OpenView::Sync) {
        ServiceSync(link);
    }
}

// No frame is asked for while the operator drags a window: the new frame would redraw the
// windows under the pointer.
void ColourVideo::ServiceDirect(ColourLink* link)
{
    if (direct_.AutoRefresh() && refreshCountdown_ == 0 && !direct_.MouseHeld()) {
        refreshCountdown_ = kRefreshPasses;
        RequestDirect();
    } else if (refreshCountdown_ > 0) {
        --refreshCountdown_;
    }
    bool changed = direct_.StepRenderCountdown();
    if (link != nullptr && link->TakeFrame(frame_)) {
        direct_.ShowFrame(frame_.Payload());
        changed = true;
    }
    if (changed) {
        ui_.ViewChanged(direct_);
    }
}

void ColourVideo::ServiceSync(ColourLink* link)
{
    if (link != nullptr && link->TakeFrame(frame_)) {
        sync_.ShowFrame(frame_.SyncHeader, frame_.Payload());
        refreshCountdown_ = 1;
        frameReceived_ = true;
        ui_.ViewChanged(sync_);
    }
    if (!sync_.AutoRefresh()) {
        return;
    }
    if (refreshCountdown_ > 0) {
        --refreshCountdown_;
        return;
    }
    refreshCountdown_ = kRefreshPasses;
    if (!sync_.LockFruit()) {
        RequestSync(false);
    } else if (frameReceived_) {
        RequestSync(true);
    }
}

}  // namespace ortavel
