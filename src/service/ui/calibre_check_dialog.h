// TContrCal: the Qt view of CalibreCheckModel; the exit field turns red on white when a
// calibre of the work program uses the exit.
#pragma once

#include "diagnostics/ui/test_dialog.h"
#include "service/calibre_check.h"

namespace ortavel {

class TContrCal : public TestDialog {
public:
    explicit TContrCal(CalibreCheckModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    void RedrawControls() override;

    CalibreCheckModel& model_;
    QLineEdit* exit_ = nullptr;
};

}  // namespace ortavel
