// Ttabtara: the Qt view of TareTableModel, the grid of the cups' tares and "Rinfresca".
#pragma once

#include "diagnostics/ui/test_dialog.h"
#include "service/tare_table.h"

class QTableWidget;

namespace ortavel {

class Ttabtara : public TestDialog {
public:
    explicit Ttabtara(TareTableModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    void RedrawControls() override;

    TareTableModel& model_;
    QTableWidget* grid_ = nullptr;
};

}  // namespace ortavel
