// TColEncStatus: the Qt view of EncoderStatusModel, the unit's encoder status above the four
// encoder settings and "Modifica".
#pragma once

#include "colour/encoder_status_view.h"
#include "diagnostics/ui/test_dialog.h"

namespace ortavel {

class TColEncStatus : public TestDialog {
public:
    explicit TColEncStatus(EncoderStatusModel& model, EntryGate& gate, QWidget* parent = nullptr);
};

}  // namespace ortavel
