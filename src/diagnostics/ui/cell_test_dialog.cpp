#include "diagnostics/ui/cell_test_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ortavel {

TTestCelle::TTestCelle(CellTestModel& model, QWidget* parent)
    : TestDialog(model, "TestCelle", parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(LineGrid({{"Cella", "Cella"}}));
    Redraw();
}

}  // namespace ortavel
