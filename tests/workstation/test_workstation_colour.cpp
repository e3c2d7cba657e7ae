// The colour system inside the workstation: woken at start-up (on loopback only), stepped by
// the loop, asked about at the exit, named in the about view.
#include <gtest/gtest.h>

#include <string>

#include "colour/wake_up.h"
#include "service/about.h"
#include "support/loopback_udp_receiver.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using testing::LoopbackUdpReceiver;
using testing::ScriptedUi;
using testing::TempFolder;

constexpr std::string_view kColourOn = "[custom]\r\nConnColore=si\r\nColore Enable=si\r\n";

class WorkstationColourTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedUi ui;
    // Stands for the colour unit's network card.
    LoopbackUdpReceiver card;

    // The test settings, with the wake-up sent to this test's own socket on loopback.
    void WriteSettings(std::string_view more) const
    {
        std::string settings = testing::LoopbackSettings((folder / "no-port").string());
        const std::string section = "[piattaforma]\r\n";
        settings.insert(settings.find(section) + section.size(),
                        "porta_risveglio=" + std::to_string(card.Port()) + "\r\n");
        folder.Write("ov7.ini", settings + std::string(more));
    }
    WorkstationSetup Setup() const
    {
        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        setup.LockFile = folder / "ortavel.lock";
        setup.Clock = [] { return LocalDateTime{2026, 12, 12, 15, 30, 0}; };
        return setup;
    }
    // FirmColor as the about view shows it.
    std::string FirmColor(Workstation& workstation)
    {
        std::string shown;
        ui.ViewScripts.emplace_back([&shown](ModalView& view) {
            shown = dynamic_cast<AboutModel&>(view).FirmColor;
            return true;
        });
        workstation.Session().RunMenu(MenuItem::AiutoInformazioni);
        return shown;
    }
};

TEST_F(WorkstationColourTest, WithColourStartUpWakesTheUnitAndTheLoopStepsIt)
{
    WriteSettings(kColourOn);
    Workstation workstation(ui, Setup());
    workstation.FormShow();

    EXPECT_EQ(card.Receive(), WakeUpDatagram(workstation.Config().ColourUnitMac));
    EXPECT_EQ(FirmColor(workstation), "non rilevata");
    workstation.Watch().IdlePass();
    EXPECT_EQ(workstation.State().Colour.ColourHoldOff(), 49);

    workstation.FormClose();
}

TEST_F(WorkstationColourTest, WithoutColourNothingIsWokenAndTheAboutViewSaysSo)
{
    WriteSettings("");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    workstation.Watch().IdlePass();

    EXPECT_EQ(card.Receive(), "");
    EXPECT_EQ(workstation.State().Colour.ColourHoldOff(), 50);
    EXPECT_EQ(FirmColor(workstation), "not enabled");
}

TEST_F(WorkstationColourTest, FineAsksAboutTheColourUnitOnlyWithColour)
{
    struct Case {
        std::string_view settings;
        std::vector<std::string> asked;
    } const cases[] = {{"", {}}, {kColourOn, {"ASK Spegnere sistema Colore"}}};
    for (const Case& c : cases) {
        WriteSettings(c.settings);
        ScriptedUi exitUi;
        Workstation workstation(exitUi, Setup());
        workstation.FormShow();
        exitUi.Shown.clear();
        workstation.Session().RunMenu(MenuItem::FineFine);
        std::vector<std::string> asked;
        for (const std::string& line : exitUi.Shown) {
            if (line.starts_with("ASK")) {
                asked.push_back(line);
            }
        }
        EXPECT_EQ(asked, c.asked) << c.settings;
        // No: the window closes at once, and the lot was kept first.
        EXPECT_EQ(exitUi.Closes, 1) << c.settings;
        EXPECT_EQ(folder.Read("ov7.tmp"), "[precedente]\r\nprog lavorazione=9999\r\n");
    }
}

}  // namespace
}  // namespace ortavel
