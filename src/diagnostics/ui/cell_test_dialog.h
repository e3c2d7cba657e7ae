// TTestCelle: the Qt view of CellTestModel, the raw readings of the four load cells.
#pragma once

#include "diagnostics/cell_test.h"
#include "diagnostics/ui/test_dialog.h"

namespace ortavel {

class TTestCelle : public TestDialog {
public:
    explicit TTestCelle(CellTestModel& model, EntryGate& gate, QWidget* parent = nullptr);
};

}  // namespace ortavel
