#include "diagnostics/ui/empty_cups_test_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ortavel {

// Builds the empty cups test window: a row with the limit in grams, its up-down bound to the
// model's Limit and the "Inizio" button. Below it sits a grid of cup number and value for each
// line, filled once from the model by Redraw.
TTestTazzeVuote::TTestTazzeVuote(EmptyCupsTestModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "TestTazzeVuote", parent)
{
    auto* limit = new QHBoxLayout;
    limit->addWidget(new QLabel(QStringLiteral("Limite (gr)")));
    limit->addWidget(Shown("LimiteGr", 4));
    limit->addWidget(Stepper("LimiteGr", model.Limit));
    limit->addStretch();
    limit->addWidget(Button("Inizio", QStringLiteral("Inizio")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(limit);
    layout->addLayout(LineGrid({{"N. Tazza", "NTazza"}, {"Valore", "Valore"}}));
    Redraw();
}

}  // namespace ortavel
