// TCalibrazione_Linee: the Qt view of LineCalibrationModel. While a calibration runs, the K
// fields, their corrections and "Salva" are out of reach and a busy bar turns.
#pragma once

#include <vector>

#include "diagnostics/line_calibration.h"
#include "diagnostics/ui/test_dialog.h"

class QProgressBar;

namespace ortavel {

class TCalibrazione_Linee : public TestDialog {
public:
    explicit TCalibrazione_Linee(LineCalibrationModel& model, EntryGate& gate,
                                 QWidget* parent = nullptr);

private:
    void RedrawControls() override;

    LineCalibrationModel& model_;
    QProgressBar* busy_ = nullptr;
    // What a running calibration locks.
    std::vector<QWidget*> locked_;
};

}  // namespace ortavel
