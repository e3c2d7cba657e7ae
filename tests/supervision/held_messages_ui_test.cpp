// The messages of work the program starts by itself: held while it runs, then shown one box at a
// time, also when more such work ends beneath a box.
#include "supervision/held_messages_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/scripted_ui.h"

namespace ortavel {
namespace {

using ::testing::ElementsAre;

// Runs what the loop would do beneath the first box shown.
class BoxUi : public testing::ScriptedUi {
public:
    void ShowMessage(MessageKind kind, std::string_view text) override
    {
        ++Open;
        MostOpen = std::max(MostOpen, Open);
        ScriptedUi::ShowMessage(kind, text);
        if (BeneathFirstBox) {
            std::exchange(BeneathFirstBox, nullptr)();
        }
        --Open;
    }

    std::function<void()> BeneathFirstBox;
    int Open = 0;
    int MostOpen = 0;
};

TEST(HeldMessagesUi, MessagesWaitForTheWorkThenComeOneBoxAtATime)
{
    BoxUi boxes;
    HeldMessagesUi ui(boxes);
    {
        const HeldMessagesUi::Hold work(ui);
        ui.ShowMessage(MessageKind::Error, "primo");
        ui.ShowNotice("Bolla n. 1 archiviata");
        ui.ShowHeldMessages();  // still held: nothing yet
        EXPECT_TRUE(boxes.Shown.empty());
    }
    // Beneath the first box a second piece of work ends and shows what it held.
    boxes.BeneathFirstBox = [&ui] {
        {
            const HeldMessagesUi::Hold work(ui);
            ui.ShowMessage(MessageKind::Error, "secondo");
        }
        ui.ShowHeldMessages();
    };
    ui.ShowHeldMessages();

    EXPECT_THAT(boxes.Shown, ElementsAre("ERROR primo", "ERROR secondo"));
    EXPECT_EQ(boxes.MostOpen, 1);
    EXPECT_THAT(boxes.Notices, ElementsAre("Bolla n. 1 archiviata")) << "a notice is never held";

    ui.ShowMessage(MessageKind::Information, "dopo");
    EXPECT_EQ(boxes.Shown.back(), "INFO dopo") << "without work running, a message goes at once";
}

}  // namespace
}  // namespace ortavel
