// What the tests of the operations that talk to the unit start from: a scripted unit that is
// on, the installation's settings (their service), the supervision state and no printer.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "config/machine_config.h"
#include "config/settings_service.h"
#include "reports/report_printer.h"
#include "supervision/supervision_state.h"
#include "support/fake_serial_line.h"
#include "support/recording_events.h"

namespace ortavel::testing {

class ScriptedUnitTest : public ::testing::Test {
protected:
    ScriptedUnitTest() { state.Unit.RecordReply({}); }

    ScriptedLink link;
    // The settings live in the scripted folder's "ov7.ini"; tests set them up in place.
    testing::RecordingEvents events;
    SettingsService settings{link.Folder.Path() / "ov7.ini", events};
    MachineConfig& config = settings.Live();
    SupervisionState state;
    std::unique_ptr<ReportPrinter> printer;
};

}  // namespace ortavel::testing
