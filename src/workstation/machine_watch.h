// The machine watch: Timer1's and the idle pass's dispatch, and the machine's conditions sampled
// once a second into their events and the alarms (the unit, the reader and the colour unit lost
// and back, a blocked feed, a full disk, a packhouse server out of reach), which it owns.
#pragma once

#include <chrono>
#include <filesystem>

#include "colour/colour_system.h"
#include "config/machine_config.h"
#include "lotdb/event_journal.h"
#include "remote/remote_technician.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_loop.h"
#include "supervision/supervision_state.h"
#include "workstation/alarm_service.h"
#include "workstation/condition_watch.h"
#include "workstation/lot_database_service.h"
#include "workstation/operator_session.h"
#include "workstation/unit_connection.h"

namespace ortavel {

// What the watch samples and ticks; every part is built before the watch.
struct MachineWatchContext {
    Ui& ui;
    // Where the alarm banner shows.
    MainWindowModel& mainWindow;
    WallClock clock;
    const SupervisionState& state;
    const MachineConfig& config;
    const ColourSystem& colour;
    const UnitConnection& unit;
    LotDatabaseService& lotDatabase;
    EventJournal& events;
    RemoteTechnician& remote;
    OperatorSession& session;
    SupervisionLoop& loop;
    std::filesystem::path workingFolder;
};

class MachineWatch {
public:
    explicit MachineWatch(MachineWatchContext context);
    MachineWatch(const MachineWatch&) = delete;
    MachineWatch& operator=(const MachineWatch&) = delete;

    // "A&llarmi".
    void RegisterMenus(MenuOperations& menus);
    AlarmService& Alarms() { return alarms_; }
    // The console's "ack": every alarm waiting for the operator is acknowledged.
    void AcknowledgeAlarms() { alarms_.Board().AcknowledgeAll(); }

    // Timer1, every 100 ms.
    void Timer1Timer();
    // The idle pass of the supervision loop.
    void IdlePass() { context_.loop.Pass(); }

private:
    void SampleConditions();

    MachineWatchContext context_;
    AlarmService alarms_;
    ConditionWatch conditions_;
    // When the conditions were last sampled, and the disk last asked.
    std::chrono::steady_clock::time_point nextConditions_{};
    std::chrono::steady_clock::time_point nextDiskCheck_{};
    bool diskAlmostFull_ = false;
};

}  // namespace ortavel
