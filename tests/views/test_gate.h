// The entry gate the views under test enter through, over a scripted Ui that records the errors
// it catches.
#pragma once

#include "operator/entry_gate.h"
#include "support/scripted_ui.h"

namespace ortavel::view_tests {

inline testing::ScriptedUi& GateUi()
{
    static testing::ScriptedUi ui;
    return ui;
}

inline EntryGate& TestGate()
{
    static EntryGate gate(GateUi());
    return gate;
}

}  // namespace ortavel::view_tests
