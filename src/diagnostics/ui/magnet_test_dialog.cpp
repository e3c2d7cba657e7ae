/*
 * Builds two groups of the same shape, dynamic and static, each showing an exit number with the
 * stepper that moves it and a start button, and below them the test's state and a Stop button. The
 * steppers keep pointers to the model's DynamicExit and StaticExit, so the model must outlive the
 * dialog. Every button goes to the model's Press.
 */
#include "diagnostics/ui/magnet_test_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ortavel {

namespace {

constexpr int kRunningCharacters = 14;  // "Test in corso"

}  // namespace

TTestMagneti::TTestMagneti(MagnetTestModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "TestMagneti", parent)
{
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        Group(QStringLiteral("Test Dinamico"), "UscitaDin", model.DynamicExit, "InizioDinamico"));
    groups->addWidget(
        Group(QStringLiteral("Test Statico"), "UscitaStat", model.StaticExit, "InizioStatico"));
    // Below both groups: whether a magnet fires now, and the button that stops it.
    auto* running = new QHBoxLayout;
    running->addWidget(Shown("Stato", kRunningCharacters), 1);
    running->addWidget(Button("Stop", QStringLiteral("Stop")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(running);
    Redraw();
}

// The stepper types into the same component the field shows, so the field shows the exit as the
// model held it to its range.
QGroupBox* TTestMagneti::Group(const QString& title, const std::string& exitField,
                               const UpDown& exit, const std::string& start)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Uscita")), 0, 0);
    grid->addWidget(Shown(exitField, 3), 0, 1);
    grid->addWidget(Stepper(exitField, exit), 0, 2);
    grid->addWidget(Button(start, QStringLiteral("Inizio")), 1, 0, 1, 3);
    return group;
}

}  // namespace ortavel
