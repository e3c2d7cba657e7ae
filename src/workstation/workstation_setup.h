// What the program running the workstation gives it: the working folder, the clock, the lock
// and the parts of the desktop it has.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "notes/lot_totals.h"
#include "platform/local_time.h"
#include "platform/readiness_watch.h"
#include "platform/single_instance.h"
#include "workstation/desktop_services.h"

namespace ortavel {

struct WorkstationSetup {
    std::filesystem::path WorkingFolder;  // where every file of the installation lives
    std::filesystem::path ProgramPath;    // the executable, kept for later use
    // Empty when the program running the workstation took the lock itself.
    std::filesystem::path LockFile = SingleInstanceLock::DefaultPath();
    WallClock Clock = LocalNow;
    // How the program lets the unit settle around a counter reset.
    SettleWait Settle = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    // The printer and the help viewer; without them nothing is printed and help pages are named.
    DesktopServices* Desktop = nullptr;
    // How the remote technician's server and the colour unit's halt hear of their sockets;
    // without one neither starts.
    ReadinessWatcher* Readiness = nullptr;
};

// What a runner should give and has not, by name: the desktop and the readiness watcher. Empty
// when the setup is whole.
std::vector<std::string> UnsetLinks(const WorkstationSetup& setup);

}  // namespace ortavel
