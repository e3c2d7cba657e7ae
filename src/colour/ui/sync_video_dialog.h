// TColVideoSync: the Qt view of SyncVideoModel. The line and the controls along the top; below,
// one row per cup: its image, then its histogram with the peak, the colour index, the fruit
// pixels and the clicked bin; the clicked pixel's measures beside the controls.
#pragma once

#include <array>

#include "colour/sync_video_model.h"
#include "diagnostics/ui/test_dialog.h"

class QComboBox;

namespace ortavel {

class VideoPicture;

class TColVideoSync : public TestDialog {
public:
    explicit TColVideoSync(SyncVideoModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    QLayout* Controls();
    QLayout* Cup(int cup);
    void RedrawControls() override;

    SyncVideoModel& model_;
    QComboBox* lines_ = nullptr;
    std::array<VideoPicture*, 2> images_{};
    std::array<VideoPicture*, 2> histograms_{};
};

}  // namespace ortavel
