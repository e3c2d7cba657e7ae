// Workstation: the context that owns every process-wide record of the program and offers its
// operations (start-up, exit, teardown, the timer tick and idle pass, the menu commands).
// One object per running program; tests make as many as they like.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "link/event_log.h"
#include "platform/single_instance.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"
#include "supervision/ui_port.h"

namespace ortavel {

struct WorkstationSetup {
    std::filesystem::path WorkingFolder;  // where every file of the installation lives
    std::filesystem::path ProgramPath;    // the executable, kept for later use
    std::filesystem::path LockFile = SingleInstanceLock::DefaultPath();
    WallClock Clock = LocalNow;
};

class Workstation {
public:
    Workstation(Ui& ui, WorkstationSetup setup);

    // The start-up sequence, run once the main window is shown.
    void FormShow();
    // The operator's exit ("&Fine" > "&Fine").
    void FineClick();
    // The teardown, run when the main window closes by whatever means.
    void FormClose();
    // Timer1, every 100 ms.
    void Timer1Timer();
    // The idle pass of the supervision loop.
    void IdlePass();
    // A menu entry chosen by the operator; entries that are not reachable do nothing.
    void RunMenu(MenuItem item);

    // True when another workstation holds the machine: the program ends after start-up.
    bool QuitRequested() const { return quitRequested_; }

    const MainWindowModel& MainWindow() const { return mainWindow_; }
    const MachineConfig& Config() const { return config_; }
    const PlatformSettings& Platform() const { return platform_; }
    const SupervisionState& State() const { return state_; }
    const WorkstationSetup& Setup() const { return setup_; }

private:
    std::filesystem::path FileInWorkingFolder(std::string_view name) const;
    static bool HasHandler(MenuItem item);
    void SetPanel(int index, std::string_view text, PanelAlignment alignment);
    void Inform(MessageKind kind, std::string_view text);
    bool Ask(MessageKind kind, std::string_view text);
    void LoadSettings();
    void OfferLegacyImport();
    void LoadLogo();
    void ReadPreviousWorkProgram();
    void WritePreviousWorkProgram();
    void ApplyMenuGating();

    Ui& ui_;
    WorkstationSetup setup_;
    EventLog log_;
    SingleInstanceLock instanceLock_;
    bool quitRequested_ = false;
    MachineConfig config_;
    PlatformSettings platform_;
    SupervisionState state_;
    MainWindowModel mainWindow_;
};

// Runs one entry point of the event loop (menu, timer, idle pass, socket event): an error that
// escapes it is shown in the error box and the program goes on.
void RunGuarded(Ui& ui, const std::function<void()>& entryPoint);

}  // namespace ortavel
