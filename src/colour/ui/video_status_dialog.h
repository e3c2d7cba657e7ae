// TColVideoStatus: the Qt view of VideoStatusModel, one group per video channel with the new
// resolutions beside what the unit reports, and "Modifica".
#pragma once

#include "colour/video_status_view.h"
#include "diagnostics/ui/test_dialog.h"

class QGroupBox;

namespace ortavel {

class TColVideoStatus : public TestDialog {
public:
    explicit TColVideoStatus(VideoStatusModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    QGroupBox* ChannelGroup(int channel);
};

}  // namespace ortavel
