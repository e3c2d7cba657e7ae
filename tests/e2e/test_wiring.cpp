// The program's wiring: the real workstation, started against the simulated unit with what a
// program runner gives it, leaves no link unset.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "control_unit/simulator.h"
#include "platform/readiness_watch.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;

// A desktop without printers or a viewer, as a runner on a bare machine has.
class BareDesktop : public DesktopServices {
public:
    // Gives an empty pointer, so no printer is made.
    std::unique_ptr<ReportPrinter> MakePrinter(const PlatformSettings&) override { return {}; }
    // Help never opens on this desktop.
    bool OpenHelp(const std::filesystem::path&) override { return false; }
};

// The links are checked both before and after FormShow, since the unit's link exists only once the
// form is shown.
TEST(Wiring, TheWorkstationStartedOnTheUnitLeavesNoLinkUnset)
{
    sim::SimulatorOptions options;
    options.StandbyBeforeGrading = 200ms;
    sim::PseudoTerminalServer unit(options);
    unit.Start();
    testing::TempFolder folder;
    // Loopback settings at the simulator's slave path, then the [ov7] section that selects port 1.
    folder.Write("ov7.ini", testing::LoopbackSettings(unit.SlavePath()) + "[ov7]\r\ncom=1\r\n");
    testing::ScriptedUi ui;
    BareDesktop desktop;
    PolledReadiness readiness;
    WorkstationSetup setup;
    setup.WorkingFolder = folder.Path();
    setup.LockFile = folder / "ortavel.lock";
    setup.Desktop = &desktop;
    setup.Readiness = &readiness;

    Workstation workstation(ui, setup);
    // UnsetLinks names each link left unset, so an empty vector means every link is set.
    EXPECT_EQ(UnsetLinks(workstation.Setup()), std::vector<std::string>{});
    workstation.FormShow();
    // ASSERT stops the test here if the link is null, so FormClose runs only on a connected unit.
    ASSERT_NE(workstation.Unit().Link(), nullptr);
    EXPECT_EQ(UnsetLinks(workstation.Setup()), std::vector<std::string>{});
    workstation.FormClose();
}

TEST(Wiring, ARunnerThatGivesNothingIsNamed)
{
    testing::TempFolder folder;
    // The port path does not exist, but FormShow is never called, so the port is never opened.
    folder.Write("ov7.ini", testing::LoopbackSettings((folder / "no-port").string()));
    testing::ScriptedUi ui;
    WorkstationSetup setup;
    setup.WorkingFolder = folder.Path();
    setup.LockFile = folder / "ortavel.lock";
    const Workstation workstation(ui, setup);
    // Desktop and Readiness are left unset, so their names come back in this order.
    EXPECT_EQ(UnsetLinks(workstation.Setup()), (std::vector<std::string>{"WorkstationSetup::Desktop",
                                                                  "WorkstationSetup::Readiness"}));
}

}  // namespace
}  // namespace ortavel
