// TColDatiMem: the Qt view of StoredDataModel, the last measurement of each line in a grid,
// the comment and "Salva su File".
#pragma once

#include "colour/stored_data_view.h"
#include "diagnostics/ui/test_dialog.h"

namespace ortavel {

class TColDatiMem : public TestDialog {
public:
    explicit TColDatiMem(StoredDataModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    QGridLayout* MeasurementGrid();
};

}  // namespace ortavel
