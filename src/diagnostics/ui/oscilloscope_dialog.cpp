#include "diagnostics/ui/oscilloscope_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "diagnostics/ui/trace_chart.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

struct WindowRow {
    const char* Start;
    const char* End;
};

// The first start field is spelled in lower case, as the view has always named it.
constexpr std::array<WindowRow, kTestLines> kWindowRows{{
    {"inizio1", "Fine1"},
    {"Inizio2", "Fine2"},
    {"Inizio3", "Fine3"},
    {"Inizio4", "Fine4"},
}};

constexpr int kControlsWidth = 300;
constexpr int kInitialWidth = 1000;
constexpr int kInitialHeight = 680;

QLabel* Heading(const char* text)
{
    auto* heading = new QLabel(QString::fromUtf8(text));
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

}  // namespace

TTestOscilloscopio::TTestOscilloscopio(OscilloscopeModel& model, QWidget* parent)
    : TestDialog(model, "TestOscilloscopio", parent), model_(model), chart_(new TraceChart)
{
    auto* controls = new QWidget;
    controls->setFixedWidth(kControlsWidth);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(CaptureControls());
    column->addLayout(Windows());
    column->addLayout(LastTrace());
    column->addStretch();
    column->addLayout(Buttons());

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(controls);
    layout->addWidget(chart_, 1);
    resize(kInitialWidth, kInitialHeight);
    Redraw();
}

QLayout* TTestOscilloscopio::CaptureControls()
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Linea in esame")), 0, 0);
    grid->addWidget(Shown("Linea"), 0, 1);
    grid->addWidget(Stepper("Linea", model_.Line), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Soglia lnnesco")), 1, 0);
    grid->addWidget(Shown("Limite"), 1, 1);
    grid->addWidget(Stepper("Limite", model_.Threshold), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fase Zero")), 2, 0);
    grid->addWidget(Shown("Fase"), 2, 1);
    grid->addWidget(Stepper("Fase", model_.Phase), 2, 2);
    return grid;
}

QLayout* TTestOscilloscopio::Windows()
{
    auto* grid = new QGridLayout;
    grid->addWidget(Heading("Inizio finestra"), 0, 1);
    grid->addWidget(Heading("Fine finestra"), 0, 2);
    int row = 1;
    for (const WindowRow& window : kWindowRows) {
        grid->addWidget(new QLabel(QStringLiteral("Linea %1").arg(row)), row, 0);
        grid->addWidget(Entry(window.Start), row, 1);
        grid->addWidget(Entry(window.End), row, 2);
        ++row;
    }
    return grid;
}

QLayout* TTestOscilloscopio::LastTrace()
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tazza"), Shown("Tazza"));
    form->addRow(QStringLiteral("Minimo"), Shown("Minimo"));
    form->addRow(QStringLiteral("Massimo"), Shown("Massimo"));
    form->addRow(QStringLiteral("Copertura"), Shown("copertura"));
    form->addRow(Tick("saveflag", QStringLiteral("Salva su File")));
    return form;
}

QLayout* TTestOscilloscopio::Buttons()
{
    auto* grid = new QGridLayout;
    grid->addWidget(Button("Cattura", ToQString(model_.CaptureCaption())), 0, 0);
    grid->addWidget(Button("Stampa", QStringLiteral("Stampa")), 0, 1);
    grid->addWidget(Button("Zoom", QStringLiteral("Zoom")), 1, 0);
    grid->addWidget(Button("Globale", QStringLiteral("Globale")), 1, 1);
    grid->addWidget(Button("Aggiorna", QStringLiteral("Aggiorna")), 2, 0, 1, 2);
    return grid;
}

void TTestOscilloscopio::RedrawControls()
{
    chart_->Draw(model_);
}

}  // namespace ortavel
