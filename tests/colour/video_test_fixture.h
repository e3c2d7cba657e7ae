// A ColourVideo on a scripted operator and a fake link that hands over frames of the link's
// buffer size, and a program whose hue band is 200..260.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "colour/colour_link.h"
#include "colour/colour_video.h"
#include "colour/video_test_images.h"
#include "support/counting_settings_listener.h"
#include "support/fake_colour_link.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/recording_events.h"

namespace ortavel::video_tests {

struct VideoFixture {
    VideoFixture()
    {
        config.Colour.Channels = {{{10, 10, 10}, {10, 10, 10}, {10, 10, 10}, {10, 10, 10}}};
    }

    // The next view opening runs the script while it is open; the view closes unconfirmed.
    void WhileOpen(std::function<void()> script)
    {
        ui.ViewScripts.push_back([script = std::move(script)](ModalView&) {
            script();
            return false;
        });
    }
    // The link has received this frame.
    void Deliver(const std::vector<std::uint8_t>& frame)
    {
        link.Frame.Bytes.resize(kColourFrameBufferSize);
        std::copy(frame.begin(), frame.end(), link.Frame.Bytes.begin());
        link.Frame.Length = frame.size();
        link.FrameFinished = true;
    }
    void Passes(int count)
    {
        for (int pass = 0; pass < count; ++pass) {
            video.Service();
        }
    }

    testing::ScriptedUi ui;
    testing::TempFolder folder;
    testing::RecordingEvents events;
    SettingsService settings{folder / "ov7.ini", events};
    MachineConfig& config = settings.Live();
    testing::CountingSettingsListener saved{settings};
    testing::FakeColourLink link;
    ColourProgramLimits limits{kBandLower, kBandUpper, 50};

    // The unit and the editor's program as the views reach them: the fake link, the limits.
    class Around : public ColourUnitAccess, public ColourProgramLimitsSource {
    public:
        explicit Around(VideoFixture& fixture) : fixture_(fixture) {}
        ColourLink* Link() override { return &fixture_.link; }
        const ColourUnitReplies& Replies() const override { return replies_; }
        ColourProgramLimits ProgramLimits() const override { return fixture_.limits; }

    private:
        VideoFixture& fixture_;
        ColourUnitReplies replies_;
    };
    Around around{*this};
    ColourVideo video{{.ui = ui, .settings = settings, .unit = around, .programLimits = around}};
};

}  // namespace ortavel::video_tests
