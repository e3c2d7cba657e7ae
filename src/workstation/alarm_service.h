// The workstation's alarms: the board the watchers of each condition set, and what the
// operator sees of it. A raised alarm beeps; every change redraws the main window's banner,
// writes the console's ALARM line and redraws the "Allarmi" list when it is open.
#pragma once

#include "operator/event_sink.h"
#include "operator/ui_port.h"
#include "platform/local_time.h"
#include "supervision/alarm_board.h"
#include "supervision/main_window_model.h"

namespace ortavel {

class AlarmListModel;

class AlarmService : private AlarmDisplay {
public:
    AlarmService(Ui& ui, MainWindowModel& mainWindow, EventSink& events, WallClock clock);
    AlarmService(const AlarmService&) = delete;
    AlarmService& operator=(const AlarmService&) = delete;

    AlarmBoard& Board() { return board_; }
    // "Allarmi": the list, to acknowledge from.
    void ShowList();

private:
    void AlarmChanged(const AlarmChange& change) override;

    Ui& ui_;
    MainWindowModel& mainWindow_;
    AlarmBoard board_;
    AlarmListModel* openList_ = nullptr;
};

}  // namespace ortavel
