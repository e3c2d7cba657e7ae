// TTestMem: the Qt view of StoredNetTestModel, the last cup of each line the stored test weighed.
#pragma once

#include "diagnostics/stored_net_test.h"
#include "diagnostics/ui/test_dialog.h"

namespace ortavel {

class TTestMem : public TestDialog {
public:
    explicit TTestMem(StoredNetTestModel& model, EntryGate& gate, QWidget* parent = nullptr);
};

}  // namespace ortavel
