/*
 * Passes each alarm board change to the operator: it is shown, a raised alarm also beeps, the
 * banner is rebuilt from the board, and an alarm list open in ShowList is told to redraw.
 */
#include "workstation/alarm_service.h"

#include <utility>

#include "supervision/alarm_banner.h"
#include "supervision/alarm_list_model.h"

namespace ortavel {

AlarmService::AlarmService(Ui& ui, MainWindowModel& mainWindow, EventSink& events, WallClock clock)
    : ui_(ui), mainWindow_(mainWindow), board_(events, *this, std::move(clock))
{
}

void AlarmService::ShowList()
{
    AlarmListModel list(board_);
    // The list is closed however its view ends, so that no change reaches it afterwards.
    struct Open {
        AlarmListModel*& shown;
        ~Open() { shown = nullptr; }
    } open{openList_ = &list};
    ui_.RunModalView(list);
}

void AlarmService::AlarmChanged(const AlarmChange& change)
{
    ui_.ShowAlarm(AlarmChangeText(change.Kind), AlarmText(change.Condition));
    if (change.Kind == AlarmChangeKind::Raised) {
        ui_.Beep();
    }
    mainWindow_.Alarm = BannerOf(board_);
    ui_.MainWindowChanged();
    if (openList_ != nullptr) {
        ui_.ViewChanged(*openList_);
    }
}

}  // namespace ortavel
