// TREgolazioneMagn: the Qt view of MagnetRegulationModel. The exit list, then one slider per
// line with the delay it stands for; a delay typed into a field reaches the slider on Enter.
#pragma once

#include <array>

#include "diagnostics/ui/test_dialog.h"
#include "service/magnet_regulation.h"

class QComboBox;
class QSlider;

namespace ortavel {

class TREgolazioneMagn : public TestDialog {
public:
    explicit TREgolazioneMagn(MagnetRegulationModel& model, EntryGate& gate,
                              QWidget* parent = nullptr);

private:
    void RedrawControls() override;
    QSlider* Slider(int line);
    QLineEdit* DelayField(int line);

    MagnetRegulationModel& model_;
    QComboBox* exits_ = nullptr;
    std::array<QSlider*, kTestLines> sliders_{};
};

}  // namespace ortavel
