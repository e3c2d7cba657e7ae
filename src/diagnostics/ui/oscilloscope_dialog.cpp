/*
 * Puts the capture's controls in a fixed-width column on the left, with the trace chart beside it
 * stretched over whatever width the column leaves. Fields and buttons are bound through
 * TestDialog, so Redraw fills them from the model. RedrawControls then redraws the chart from the
 * same model, so the chart follows every feed of the loop.
 */
#include "diagnostics/ui/oscilloscope_dialog.h"

#include <QCheckBox>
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

// "covered / cups", each right-aligned in 4.
constexpr int kCoverageCharacters = 11;

// The start and end components of one line's weighing window, both typed by the operator.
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

// The column is fixed so that only the chart grows when the dialog is widened.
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

TTestOscilloscopio::TTestOscilloscopio(OscilloscopeModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "TestOscilloscopio", parent), model_(model), chart_(new TraceChart)
{
    auto* controls = new QWidget;
    controls->setFixedWidth(kControlsWidth);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(Controls());
    column->addStretch();
    column->addLayout(Buttons());

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(controls);
    layout->addWidget(chart_, 1);
    resize(kInitialWidth, kInitialHeight);
    Redraw();
}

// One grid, so that every label stands in one column and every value in the next: the capture's
// settings with their up-downs, the lines' weighing windows, the last trace.
QLayout* TTestOscilloscopio::Controls()
{
    auto* grid = new QGridLayout;
    // Appends a row below the rows so far, with the label in column 0, the value in column 1 and
    // any widget beside it in column 2. Without one the value spans both columns, so every row's
    // value starts at column 1.
    const auto addRow = [grid](const QString& label, QWidget* value, QWidget* beside = nullptr) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(value, row, 1, 1, beside ? 1 : 2, Qt::AlignLeft);
        if (beside) {
            grid->addWidget(beside, row, 2, Qt::AlignLeft);
        }
    };
    addRow(QStringLiteral("Linea in esame"), Shown("Linea", 2), Stepper("Linea", model_.Line));
    addRow(QStringLiteral("Soglia lnnesco"), Shown("Limite", 4),
           Stepper("Limite", model_.Threshold));
    addRow(QStringLiteral("Fase Zero"), Shown("Fase", 3), Stepper("Fase", model_.Phase));

    // Two heading rows go over the window entries: the title across columns 1 and 2, then Inizio
    // over the starts and Fine over the ends.
    const int headings = grid->rowCount();
    grid->addWidget(Heading("Finestra di pesatura"), headings, 1, 1, 2);
    grid->addWidget(Heading("Inizio"), headings + 1, 1, Qt::AlignLeft);
    grid->addWidget(Heading("Fine"), headings + 1, 2, Qt::AlignLeft);
    int line = 1;
    for (const WindowRow& window : kWindowRows) {
        addRow(QStringLiteral("Linea %1").arg(line++), Entry(window.Start, 3),
               Entry(window.End, 3));
    }

    addRow(QStringLiteral("Tazza"), Shown("Tazza"));
    addRow(QStringLiteral("Minimo"), Shown("Minimo"));
    addRow(QStringLiteral("Massimo"), Shown("Massimo"));
    addRow(QStringLiteral("Copertura"), Shown("copertura", kCoverageCharacters));
    grid->addWidget(Tick("saveflag", QStringLiteral("Salva su File")), grid->rowCount(), 0, 1, 3);
    // Stretching the empty column 3 keeps columns 0 to 2 packed to the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* TTestOscilloscopio::Buttons()
{
    auto* grid = new QGridLayout;
    // The capture's caption is read from the model only here; later changes reach it only if
    // Fields() names "Cattura".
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
