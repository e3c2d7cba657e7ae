/*
 * Builds the cell test window: a grid of the model's "Cella" line fields, drawn once from the
 * model before it is shown.
 */
#include "diagnostics/ui/cell_test_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ortavel {

TTestCelle::TTestCelle(CellTestModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "TestCelle", parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(LineGrid({{"Cella", "Cella"}}));
    Redraw();
}

}  // namespace ortavel
