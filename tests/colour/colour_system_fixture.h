// A colour system on a scripted link: colour enabled, the wake-up on loopback, a program store
// in a temporary folder and the editor's program at hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/grading_program.h"
#include "archive/program_store.h"
#include "colour/colour_system.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "supervision/supervision_state.h"
#include "support/fake_colour_link.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel::testing {

class ColourSystemTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedUi ui;
    MachineConfig config;
    PlatformSettings platform;
    SupervisionState state;
    ProgramStore store{folder / "programmi.lm3"};
    GradingProgram editorProgram;
    // The link the factory made; owned by the colour system.
    FakeColourLink* link = nullptr;
    std::vector<std::pair<std::string, int>> linksMade;

    ColourSystemTest()
    {
        config.ColourEnabled = true;
        config.ColourUnitAddress = "127.0.0.1";
        platform.WakeUpAddress = "127.0.0.1";
    }

    ColourSystemContext Context()
    {
        return {.ui = ui,
                .config = config,
                .platform = platform,
                .state = state,
                .store = store,
                .editorProgram = editorProgram,
                .makeLink = [this](const std::string& address,
                                   int port) -> std::unique_ptr<ColourLink> {
                    linksMade.emplace_back(address, port);
                    auto made = std::make_unique<FakeColourLink>();
                    link = made.get();
                    return made;
                },
                .readiness = nullptr,
                .enter = [](std::function<void()> event) { event(); }};
    }

    // Passes of the supervision loop's colour step.
    void Passes(ColourSystem& colour, int count)
    {
        for (int pass = 0; pass < count; ++pass) {
            colour.ColourSupervisionStep();
        }
    }
    int CountPosted(const std::string& what) const
    {
        return static_cast<int>(std::count(link->Posted.begin(), link->Posted.end(), what));
    }
};

}  // namespace ortavel::testing
