/*
 * Builds the magnet regulation dialog. It has an exit list, then a slider and an editable delay
 * field for each test line, the test buttons, the "Mantieni distanze" tick, and print and save.
 * List changes and slider moves go straight to the model; typed delays go only on Enter. Each is
 * followed by Redraw, whose RedrawControls sets the list and every slider back from the model with
 * their signals blocked.
 */
#include "service/ui/magnet_regulation_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <string>

#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

TREgolazioneMagn::TREgolazioneMagn(MagnetRegulationModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "REgolazioneMagn", parent), model_(model)
{
    exits_ = new QComboBox;
    exits_->setObjectName(QStringLiteral("ComboBox1"));
    for (int exit = 1; exit <= kRegulatedExits; ++exit) {
        // Two digits with a leading zero: exit 3 is "03", and that text is what the model
        // receives.
        exits_->addItem(QStringLiteral("%1").arg(exit, 2, 10, QLatin1Char('0')));
    }
    // Connected only after the items are added, so filling the list sends nothing to the model.
    ConnectEdit(Gate(), exits_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        model_.Type("ComboBox1", FromQString(text));
        Redraw();
    });
    auto* exitRow = new QHBoxLayout;
    exitRow->addWidget(new QLabel(QStringLiteral("Uscita")));
    exitRow->addWidget(exits_);
    exitRow->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Ritardo")), 0, 2);
    for (int line = 1; line <= kTestLines; ++line) {
        grid->addWidget(new QLabel(QStringLiteral("Linea %1").arg(line)), line, 0);
        grid->addWidget(Slider(line), line, 1);
        grid->addWidget(DelayField(line), line, 2);
    }
    // Only the slider column stretches, so the sliders take the spare width.
    grid->setColumnStretch(1, 1);

    auto* tests = new QHBoxLayout;
    tests->addWidget(Button("Test uscita", QStringLiteral("Test uscita")));
    tests->addWidget(Button("Stop Test", QStringLiteral("Stop Test")));
    tests->addWidget(Button("Scarica Tutto", QStringLiteral("Scarica Tutto")));

    auto* closing = new QHBoxLayout;
    closing->addWidget(Tick("CheckBox1", QStringLiteral("Mantieni distanze")));
    closing->addStretch();
    closing->addWidget(Button("Stampa", QStringLiteral("Stampa")));
    closing->addWidget(Button("Salva", QStringLiteral("Salva")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(exitRow);
    layout->addLayout(grid);
    layout->addLayout(tests);
    layout->addLayout(closing);
    // 520 pixels wide, at the height the layout asks for.
    resize(520, sizeHint().height());
    Redraw();
}

QSlider* TREgolazioneMagn::Slider(int line)
{
    const UpDown& upDown = model_.TrackBar[static_cast<std::size_t>(line - 1)];
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("TrackBar%1").arg(line));
    // The range is taken once, from the model's UpDown when the dialog is built; redraws change
    // only the position.
    slider->setRange(upDown.Minimum, upDown.Maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(5);
    // Stored so that RedrawControls can set each position.
    sliders_[static_cast<std::size_t>(line - 1)] = slider;
    const std::string component = "TrackBar" + std::to_string(line);
    ConnectEdit(Gate(), slider, &QSlider::valueChanged, this, [this, component](int value) {
        model_.Type(component, std::to_string(value));
        // The model may have held the slider back: every slider shows where it stands.
        Redraw();
    });
    return slider;
}

// The field shows the slider's delay; what the operator types goes to the model on Enter only.
QLineEdit* TREgolazioneMagn::DelayField(int line)
{
    const std::string component = "Edit" + std::to_string(line);
    QLineEdit* field = Shown(component);
    // Shown gives a display field; it is made editable here so that a delay can be typed in.
    field->setReadOnly(false);
    field->setMaximumWidth(60);
    ConnectEdit(Gate(), field, &QLineEdit::returnPressed, this, [this, field, component] {
        model_.Type(component, FromQString(field->text()));
        Redraw();
    });
    return field;
}

void TREgolazioneMagn::RedrawControls()
{
    {
        const QSignalBlocker quiet(exits_);
        // CurrentExit counts from 1 and the list from 0: exit 1 is index 0.
        exits_->setCurrentIndex(model_.CurrentExit() - 1);
    }
    for (std::size_t line = 0; line < sliders_.size(); ++line) {
        const QSignalBlocker quiet(sliders_[line]);
        // Without the blocker, setValue would emit valueChanged, which calls Type and Redraw again
        // from inside this redraw.
        sliders_[line]->setValue(model_.TrackBar[line].Position);
    }
}

}  // namespace ortavel
