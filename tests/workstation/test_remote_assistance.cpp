// "Servizio" > "Assistenza remota" in the workstation: an entry only where the installation asks
// for the operator's consent, and each choice of it shown in the status bar.
#include <gtest/gtest.h>

#include <string>

#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// Each test gets its own folder and scripted UI. Start builds a workstation whose settings carry
// one extra line.
class RemoteAssistanceMenuTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedUi ui;

    // The key goes into the section the loopback settings open.
    std::unique_ptr<Workstation> Start(std::string_view key)
    {
        std::string settings = testing::LoopbackSettings((folder / "no-port").string());
        const std::string section = "[piattaforma]\r\n";
        // With key "assistenza_su_consenso=1", "[piattaforma]\r\n..." becomes
        // "[piattaforma]\r\nassistenza_su_consenso=1\r\n...". An empty key inserts a blank line.
        settings.insert(section.size(), std::string(key) + "\r\n");
        folder.Write("ov7.ini", settings);
        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        setup.LockFile = folder / "ortavel.lock";
        // The clock is fixed at 15:30, which is why the toggle test expects the consent to last
        // until 16:30.
        setup.Clock = [] { return LocalDateTime{2026, 12, 12, 15, 30, 0}; };
        auto workstation = std::make_unique<Workstation>(ui, setup);
        workstation->FormShow();
        // Clearing Shown leaves only what the menu entry itself produces.
        ui.Shown.clear();
        return workstation;
    }
};

TEST_F(RemoteAssistanceMenuTest, WithoutTheKeyTheEntryStaysDisabledAndDoesNothing)
{
    // Both a missing key and an explicit 0 must disable the entry. Running it directly anyway must
    // show nothing.
    for (const char* key : {"", "assistenza_su_consenso=0"}) {
        const auto workstation = Start(key);
        EXPECT_FALSE(workstation->MainWindow().Menu.Enabled(MenuItem::ServizioAssistenzaRemota))
            << key;
        workstation->Session().RunMenu(MenuItem::ServizioAssistenzaRemota);
        EXPECT_EQ(ui.Shown, Lines{}) << key;
    }
}

TEST_F(RemoteAssistanceMenuTest, TheEntryTogglesTheConsentAndTheStatusBarFollows)
{
    const auto workstation = Start("assistenza_su_consenso=1");
    EXPECT_TRUE(workstation->MainWindow().Menu.Reachable(MenuItem::ServizioAssistenzaRemota));
    workstation->Session().RunMenu(MenuItem::ServizioAssistenzaRemota);
    EXPECT_TRUE(workstation->Remote().Consent().On());
    // The first run turns consent on and shows its end time; the second turns it off, and the
    // status bar shows an empty ASSIST text.
    workstation->Session().RunMenu(MenuItem::ServizioAssistenzaRemota);
    EXPECT_FALSE(workstation->Remote().Consent().On());
    EXPECT_EQ(ui.Shown, (Lines{"ASSIST Assistenza remota attiva fino alle 16:30", "ASSIST "}));
}

}  // namespace
}  // namespace ortavel
