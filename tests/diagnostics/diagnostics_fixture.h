// The weighing tests on a scripted control unit: what they send is read off the line, what
// they show off the scripted operator, what they store off the folder.
#pragma once

#include <gtest/gtest.h>

#include "diagnostics/weighing_tests.h"
#include "support/scripted_unit_test.h"

namespace ortavel::testing {

class WeighingTestsTest : public ScriptedUnitTest {
protected:
    // No technician watches: every trace is the view's.
    class NoTechnician : public RemoteTraceSink {
    public:
        bool TakeTrace(const rcTracciaGrafica&) override { return false; }
    };
    NoTechnician noTechnician;

    WeighingTestsTest() { tests.RouteTracesTo(noTechnician); }

    UnitLinkHandle unitLink{&link.Unit};
    WeighingTests tests{{.ui = link.Operator,
                         .link = unitLink,
                         .settings = settings,
                         .state = state,
                         .log = link.Log,
                         .printer = printer,
                         .workingFolder = link.Folder.Path()}};
};

}  // namespace ortavel::testing
