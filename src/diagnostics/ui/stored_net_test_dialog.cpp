/*
 * Shows the stored net test as one LineGrid of four read-only rows, cup, tare, net and class, each
 * with one field per line.
 */
#include "diagnostics/ui/stored_net_test_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ortavel {

TTestMem::TTestMem(StoredNetTestModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "TestMem", parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(LineGrid(
        {{"N. Tazza", "Ntazza"}, {"Tara", "Tara"}, {"Netto", "Netto"}, {"Classe", "Classe"}}));
    Redraw();
}

}  // namespace ortavel
