// TTestEncoder: the Qt view of EncoderTestModel, the turn, the value and the last five errors.
#pragma once

#include "diagnostics/encoder_test.h"
#include "diagnostics/ui/test_dialog.h"

namespace ortavel {

class TTestEncoder : public TestDialog {
public:
    explicit TTestEncoder(EncoderTestModel& model, EntryGate& gate, QWidget* parent = nullptr);
};

}  // namespace ortavel
