// The weighing tests on a scripted control unit: what they send is read off the line, what
// they show off the scripted operator, what they store off the folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "config/machine_config.h"
#include "diagnostics/weighing_tests.h"
#include "reports/report_printer.h"
#include "supervision/supervision_state.h"
#include "support/fake_serial_line.h"

namespace ortavel::testing {

class WeighingTestsTest : public ::testing::Test {
protected:
    WeighingTestsTest()
    {
        state.UnitOn = true;
        tests.SetLink(&link.Unit);
    }

    ScriptedLink link;
    MachineConfig config;
    SupervisionState state;
    std::unique_ptr<ReportPrinter> printer;
    WeighingTests tests{{.ui = link.Operator,
                         .config = config,
                         .state = state,
                         .log = link.Log,
                         .printer = printer,
                         .workingFolder = link.Folder.Path(),
                         .settingsFile = link.Folder.Path() / "ov7.ini"}};
};

}  // namespace ortavel::testing
