// TTestOscilloscopio: the Qt view of OscilloscopeModel, the capture's controls on the left and
// the chart of the last trace filling the rest.
#pragma once

#include "diagnostics/oscilloscope.h"
#include "diagnostics/ui/test_dialog.h"

class QLayout;

namespace ortavel {

class TraceChart;

class TTestOscilloscopio : public TestDialog {
public:
    explicit TTestOscilloscopio(OscilloscopeModel& model, EntryGate& gate,
                                QWidget* parent = nullptr);

private:
    QLayout* Controls();
    QLayout* Buttons();
    void RedrawControls() override;

    OscilloscopeModel& model_;
    TraceChart* chart_;
};

}  // namespace ortavel
