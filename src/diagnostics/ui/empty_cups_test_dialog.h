// TTestTazzeVuote: the Qt view of EmptyCupsTestModel, the limit and, per line, the last cup
// found beyond it.
#pragma once

#include "diagnostics/empty_cups_test.h"
#include "diagnostics/ui/test_dialog.h"

namespace ortavel {

class TTestTazzeVuote : public TestDialog {
public:
    explicit TTestTazzeVuote(EmptyCupsTestModel& model, EntryGate& gate, QWidget* parent = nullptr);
};

}  // namespace ortavel
