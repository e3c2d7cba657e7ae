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
#include "link/event_log.h"
#include "operator/entry_gate.h"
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
    EntryGate gate{ui};
    EventLog log{folder / "lm3.log", [] { return LocalDateTime{2026, 3, 14, 9, 26, 53}; }};
    // The link the factory made; owned by the colour system.
    FakeColourLink* link = nullptr;
    std::vector<std::pair<std::string, int>> linksMade;
    // What the colour system handed the rest of the program: the levels it started with, and
    // the hold-off each time it serviced the views.
    std::vector<ColourLevels> levelsStarted;
    std::vector<int> viewsServiced;

    // The rest of the program as the colour system reaches it: a fake link, and a record.
    class RecordingPorts : public ColourLinkMaker, public ColourViewFeed {
    public:
        explicit RecordingPorts(ColourSystemTest& test) : test_(test) {}
        std::unique_ptr<ColourLink> MakeLink(const std::string& address, int port) override
        {
            test_.linksMade.emplace_back(address, port);
            auto made = std::make_unique<FakeColourLink>();
            test_.link = made.get();
            return made;
        }
        void ServiceViews() override
        {
            test_.viewsServiced.push_back(test_.state.Colour.ColourHoldOff());
        }
        void LevelsStarted(const ColourLevels& levels) override
        {
            test_.levelsStarted.push_back(levels);
        }

    private:
        ColourSystemTest& test_;
    };
    RecordingPorts ports{*this};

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
                .links = ports,
                .log = log,
                .gate = gate,
                .readiness = nullptr};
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
