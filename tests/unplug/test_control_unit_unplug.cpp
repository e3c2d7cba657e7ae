// The workstation while the control unit's serial device is unplugged and plugged in again:
// the supervision loop polling it, and a program download under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "archive/program_store.h"
#include "control_unit/simulator.h"
#include "support/run_until.h"
#include "support/sample_program.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "unplug_fixture.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::DeviceName;

class ControlUnitUnplug : public ::testing::Test {
protected:
    ControlUnitUnplug()
    {
        PlugIn();
        folder.Write("ov7.ini", testing::LoopbackSettings(name.Path().string()));
    }

    WorkstationSetup Setup() const
    {
        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        setup.LockFile = folder / "ortavel.lock";
        setup.Clock = [] { return LocalDateTime{2026, 3, 2, 8, 0, 0}; };
        return setup;
    }

    // The unit as it is after being switched on, so each plug-in meets a fresh one.
    void PlugIn()
    {
        sim::SimulatorOptions options;
        options.StandbyBeforeGrading = 200ms;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        name.PointAt(unit->SlavePath());
    }
    void Unplug()
    {
        unit.reset();
        name.Remove();
    }

    // Passes of the supervision loop, a few milliseconds apart as on an idle window.
    static std::function<void()> Passes(Workstation& workstation)
    {
        return [&workstation] {
            workstation.Watch().IdlePass();
            std::this_thread::sleep_for(10ms);
        };
    }
    static ::testing::AssertionResult PassUntil(Workstation& workstation,
                                                const std::function<bool()>& condition,
                                                std::string_view awaited)
    {
        return testing::RunUntil(condition, 20s, awaited, Passes(workstation));
    }

    int LogCount(std::string_view text) const
    {
        return testing::Occurrences(folder.Read("lm3.log"), text);
    }
    std::string PortEntry(std::string_view what) const
    {
        return "Porta COM1 (" + name.Path().string() + ") " + std::string(what) + "\r\n";
    }

    testing::TempFolder folder;
    testing::ScriptedUi ui;
    DeviceName name{folder / "com1"};
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

// The unit goes off while its device is away, the loop polls it without spinning, and each time
// the device is back the unit is identified and initialised again as after being switched on,
// with no restart and no descriptor left behind.
TEST_F(ControlUnitUnplug, TheUnitGoesOffAndIsTakenUpAgainEachTimeItsDeviceComesBack)
{
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    const auto unitOn = [&] { return workstation.State().Unit.UnitOn(); };
    const auto unitOff = [&] { return !workstation.State().Unit.UnitOn(); };
    ASSERT_TRUE(PassUntil(workstation, unitOn, "the unit on"));
    ASSERT_EQ(LogCount("init Ov7 board\r\n"), 1);
    const int descriptors = testing::OpenDescriptorCount();

    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        Unplug();
        ASSERT_TRUE(PassUntil(workstation, unitOff, "the unit off"));
        EXPECT_EQ(ui.Panels[3], "off");

        const auto cpuBefore = testing::ProcessCpuTime();
        const auto wallBefore = std::chrono::steady_clock::now();
        testing::RunFor(1500ms, Passes(workstation));  // the device away for a while
        const auto cpu = testing::ProcessCpuTime() - cpuBefore;
        const auto wall = std::chrono::steady_clock::now() - wallBefore;
        EXPECT_LT(std::chrono::duration<double>(cpu).count(),
                  testing::kIdleCpuShare * std::chrono::duration<double>(wall).count());
        EXPECT_FALSE(workstation.State().Unit.UnitOn());

        PlugIn();
        ASSERT_TRUE(PassUntil(workstation, unitOn, "the unit on"));
        EXPECT_TRUE(PassUntil(
            workstation, [&] { return LogCount("init Ov7 board\r\n") == 1 + cycle; },
            "the board initialised again"));
        EXPECT_TRUE(workstation.State().Unit.BoardIdentified());
        EXPECT_EQ(LogCount(PortEntry("scollegata")), cycle);
        EXPECT_EQ(LogCount(PortEntry("ricollegata")), cycle);
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }
    workstation.FormClose();
}

// A download cut short by the device going away ends as any download the unit does not take:
// the operator is asked, gives up, and the program given up is not taken for loaded. The
// program store is untouched, and once the device is back the program loads whole.
TEST_F(ControlUnitUnplug, ADownloadCutByTheDeviceGoingEndsCleanlyAndCanBeRepeated)
{
    GradingProgram program = testing::NamedProgram("PESCHE");
    ProgramStore(folder / "programmi.lm3").SaveProgram(1, program, false);
    const std::string store = folder.Read("programmi.lm3");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    const auto standby = [&] {
        return workstation.State().Unit.UnitOn() && workstation.State().Unit.StateDigit() == 1;
    };
    ASSERT_TRUE(PassUntil(workstation, standby, "standby"));

    ui.ListAnswers = {0};
    workstation.Session().RunMenu(MenuItem::LavorazioneProgrammaLavoro);
    ASSERT_TRUE(PassUntil(
        workstation, [&] { return ui.Panels[2] == "Trasf.  Programma Lm3 =  12 %"; },
        "the download under way"));
    Unplug();
    ASSERT_TRUE(PassUntil(
        workstation, [&] { return ui.Panels[2] == "Trasf.  Programma interrotto"; },
        "the download cut short"));

    EXPECT_EQ(std::count(ui.Shown.begin(), ui.Shown.end(),
                         "ASK La centralina non risponde al comando F. Riprovare?"),
              1);
    EXPECT_EQ(workstation.State().Lot.AbandonedWorkProgram(), 1);
    ASSERT_TRUE(PassUntil(
        workstation, [&] { return !workstation.State().Unit.UnitOn(); }, "the unit off"));
    EXPECT_EQ(folder.Read("programmi.lm3"), store);

    PlugIn();
    ASSERT_TRUE(PassUntil(workstation, standby, "standby"));
    EXPECT_EQ(workstation.State().Unit.WorkProgram(), kNoProgram);
    ui.ListAnswers = {0};
    workstation.Session().RunMenu(MenuItem::LavorazioneProgrammaLavoro);
    EXPECT_TRUE(PassUntil(
        workstation, [&] { return workstation.State().Unit.WorkProgram() == 1; },
        "program 1 loaded"));
    EXPECT_EQ(workstation.State().Lot.AbandonedWorkProgram(), 0);
    EXPECT_EQ(folder.Read("programmi.lm3"), store);
    workstation.FormClose();
}

}  // namespace
}  // namespace ortavel
