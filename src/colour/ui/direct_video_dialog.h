// TColDirVideo: the Qt view of DirectVideoModel. The image at 600 × 450 on the left, where the
// mouse drags the windows or measures; the channel, the ticks, the levels' sliders and the
// measured sizes in a column on the right.
#pragma once

#include <array>

#include "colour/direct_video_model.h"
#include "diagnostics/ui/test_dialog.h"

class QSlider;

namespace ortavel {

class VideoPicture;

class TColDirVideo : public TestDialog {
public:
    explicit TColDirVideo(DirectVideoModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    QLayout* Column();
    QSlider* Slider(int slider);
    void RedrawControls() override;
    void AfterMouse();

    DirectVideoModel& model_;
    VideoPicture* picture_;
    std::array<QSlider*, kDirectSliders> sliders_{};
};

}  // namespace ortavel
