/*
 * Runs the windowed program. It takes the single-instance lock, registers every subsystem's views
 * on the Qt UI and builds the Workstation over a copy of the setup that points at the Qt desktop
 * and readiness. It then hands the UI the window, the loop driver and the gate, shows the window
 * and queues start-up. All of these are locals, so they live until QApplication::exec() returns.
 */
#include "workstation/ui/windowed_program.h"

#include <QApplication>
#include <QTimer>
#include <iostream>

#include "access/ui/access_views.h"
#include "colour/ui/colour_status_dialogs.h"
#include "colour/ui/colour_video_views.h"
#include "colour/ui/internal_information_dialog.h"
#include "diagnostics/ui/diagnostic_views.h"
#include "lotdb/ui/event_views.h"
#include "lotdb/ui/history_views.h"
#include "notes/ui/note_views.h"
#include "notes/ui/settings_views.h"
#include "programs/ui/program_views.h"
#include "service/ui/magnet_views.h"
#include "service/ui/service_installation_views.h"
#include "service/ui/tare_views.h"
#include "supervision/ui/alarm_list_dialog.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_descriptor_waiter.h"
#include "workstation/ui/qt_desktop.h"
#include "workstation/ui/qt_readiness.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/ui/running_instance.h"

namespace ortavel {

namespace {

// The start-up sequence runs once the window is on screen, so its questions and messages have
// a window to stand over.
void StartUp(Workstation& workstation, QtUi& ui)
{
    // FormShow runs through the workstation's gate, like every other entry from the event loop.
    workstation.Gate().Run([&workstation] { workstation.FormShow(); });
    // When another workstation holds the machine, FormShow has finished start-up without asking
    // anything, and the UI is then told to terminate.
    if (workstation.QuitRequested()) {
        ui.Terminate();
    }
}

}  // namespace

int RunWindowedProgram(const WorkstationSetup& setup, const MainWindowShown& shown)
{
    // Taken before anything is read or written: a refused start leaves no trace.
    SingleInstanceLock instanceLock;
    if (!instanceLock.TryAcquire(setup.LockFile)) {
        // If the running instance's window can be shown, this start ends with code 0; otherwise
        // the message goes to standard error and the code is 1.
        if (ShowRunningWindow(setup.LockFile)) {
            return 0;
        }
        std::cerr << kAlreadyRunning;
        return 1;
    }
    QtUi ui;
    RegisterProgramViews(ui.Views());
    RegisterNoteViews(ui.Views());
    RegisterHistoryViews(ui.Views());
    RegisterEventViews(ui.Views());
    RegisterAlarmViews(ui.Views());
    RegisterSettingsViews(ui.Views());
    RegisterDiagnosticViews(ui.Views());
    RegisterTareViews(ui.Views());
    RegisterServiceInstallationViews(ui.Views());
    RegisterMagnetViews(ui.Views());
    RegisterColourVideoViews(ui.Views());
    RegisterColourStatusViews(ui.Views());
    RegisterInternalInformationView(ui.Views());
    RegisterAccessViews(ui.Views());
    QWidget* mainWindow = nullptr;
    // The desktop reads mainWindow through the lambda, so it gets null until the window is built
    // below.
    QtDesktop desktop(setup.WorkingFolder, ui, [&mainWindow] { return mainWindow; });
    QtReadiness readiness;
    WorkstationSetup running = setup;
    running.Desktop = &desktop;
    running.Readiness = &readiness;
    // With the lock file cleared, FormShow skips taking the lock again; the listener below still
    // uses the original path from setup.
    running.LockFile.clear();
    Workstation workstation(ui, running);
    // Exchanges with the control unit wait in the event loop, so the window stays alive.
    QtDescriptorWaiter waiter(workstation.Gate());
    workstation.Unit().SetDescriptorWaiter(waiter);
    TMain window(workstation);
    mainWindow = &window;
    LoopDriver driver(workstation);
    ui.AttachMainWindow(&window);
    ui.AttachLoopDriver(&driver);
    ui.AttachGate(&workstation.Gate());

    RunningInstanceListener listener(setup.LockFile, window);
    window.ShowFittingScreen();
    if (shown) {
        shown(window);
    }
    // The zero-delay single shot runs StartUp on the event loop's first pass, after the window is
    // shown and shown() has run.
    QTimer::singleShot(0, &window, [&workstation, &ui] { StartUp(workstation, ui); });
    return QApplication::exec();
}

}  // namespace ortavel
