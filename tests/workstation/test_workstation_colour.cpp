// The colour system inside the workstation: woken at start-up (on loopback only), stepped by
// the loop, asked about at the exit, named in the about view.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "colour/wake_up.h"
#include "service/about.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

constexpr std::string_view kColourOn = "[custom]\r\nConnColore=si\r\nColore Enable=si\r\n";

// A UDP socket on 127.0.0.1 that stands for the colour unit's network card.
class WakeUpListener {
public:
    WakeUpListener()
    {
        descriptor_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~WakeUpListener() { ::close(descriptor_); }
    WakeUpListener(const WakeUpListener&) = delete;
    WakeUpListener& operator=(const WakeUpListener&) = delete;

    int Port() const { return port_; }
    // What is waiting, without waiting for more; empty when nothing came.
    std::string Received() const
    {
        std::string bytes(2048, '\0');
        const ssize_t count = ::recv(descriptor_, bytes.data(), bytes.size(), MSG_DONTWAIT);
        bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return bytes;
    }

private:
    int descriptor_ = -1;
    int port_ = 0;
};

class WorkstationColourTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedUi ui;
    WakeUpListener card;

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
        workstation.RunMenu(MenuItem::AiutoInformazioni);
        return shown;
    }
};

TEST_F(WorkstationColourTest, WithColourStartUpWakesTheUnitAndTheLoopStepsIt)
{
    WriteSettings(kColourOn);
    Workstation workstation(ui, Setup());
    workstation.FormShow();

    EXPECT_EQ(card.Received(), WakeUpDatagram(workstation.Config().ColourUnitMac));
    EXPECT_EQ(workstation.Colour().FrameBuffer().size(), kColourFrameBufferSize);
    EXPECT_EQ(FirmColor(workstation), "non rilevata");
    workstation.IdlePass();
    EXPECT_EQ(workstation.State().ColourHoldOff, 49);

    workstation.FormClose();
    EXPECT_TRUE(workstation.Colour().FrameBuffer().empty());
}

TEST_F(WorkstationColourTest, WithoutColourNothingIsWokenAndTheAboutViewSaysSo)
{
    WriteSettings("");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    workstation.IdlePass();

    EXPECT_EQ(card.Received(), "");
    EXPECT_TRUE(workstation.Colour().FrameBuffer().empty());
    EXPECT_EQ(workstation.State().ColourHoldOff, 50);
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
        workstation.RunMenu(MenuItem::FineFine);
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
