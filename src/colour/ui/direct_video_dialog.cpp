/*
 * Builds the direct video dialog. Mouse presses, moves and releases on the picture go through the
 * entry gate into the model. Each slider sends its value as text to model.Type under
 * "ScrollBar<n>". RedrawControls copies the model's image and slider positions back with signals
 * blocked, so these updates do not come back as operator edits. AfterMouse sets the cursor from
 * model.Editing and redraws after every mouse step.
 */
#include "colour/ui/direct_video_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <string>

#include "colour/ui/video_picture.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

constexpr QSize kShown{600, 450};
constexpr int kColumnWidth = 330;
constexpr int kChannelCharacters = 14;
constexpr int kSizeCharacters = 4;

}  // namespace

TColDirVideo::TColDirVideo(DirectVideoModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ColDirVideo", parent),
      model_(model),
      picture_(new VideoPicture("Image1", kShown))
{
    // Dragging a window edits the model as the mouse moves.
    picture_->Pressed = [this](int x, int y, MouseButton button) {
        // Running each mouse step as a gated edit and then calling AfterMouse keeps the cursor and
        // the image following the model on every step of a drag.
        Gate().RunEdit([this, x, y, button] {
            model_.MousePress(x, y, button);
            AfterMouse();
        });
    };
    picture_->Moved = [this](int x, int y) {
        Gate().RunEdit([this, x, y] {
            model_.MouseMove(x, y);
            AfterMouse();
        });
    };
    picture_->Released = [this] {
        Gate().RunEdit([this] {
            model_.MouseRelease();
            AfterMouse();
        });
    };

    auto* column = new QWidget;
    column->setFixedWidth(kColumnWidth);
    // The fixed width stops the column from growing when the dialog is resized.
    column->setLayout(Column());

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture_, 0, Qt::AlignTop);
    layout->addWidget(column);
    // This redraw comes after Column has filled sliders_, and RedrawControls needs every slider to
    // exist.
    Redraw();
}

QLayout* TColDirVideo::Column()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);

    auto* channels = new QHBoxLayout;
    channels->addWidget(Button("Scheda 1", QStringLiteral("Scheda 1")));
    channels->addWidget(Button("Scheda 2", QStringLiteral("Scheda 2")));
    column->addLayout(channels);
    QLineEdit* channel = Shown("Canale", kChannelCharacters);
    channel->setAlignment(Qt::AlignCenter);
    column->addWidget(channel, 0, Qt::AlignHCenter);

    column->addWidget(Tick("Auto_Refresh", QStringLiteral("Auto rinfresco")));
    column->addWidget(Tick("maskfruit", QStringLiteral("maschera frutto")));
    column->addWidget(Tick("Dimens", QStringLiteral("Misura dimensionale")));

    const auto sliderGroup = [this](const QString& title, int first) {
        auto* group = new QGroupBox(title);
        auto* grid = new QGridLayout(group);
        for (int line = 1; line <= kColourLines; ++line) {
            grid->addWidget(new QLabel(QStringLiteral("Linea %1").arg(line)), line - 1, 0);
            grid->addWidget(Slider(first + line - 1), line - 1, 1);
        }
        return group;
    };
    column->addWidget(sliderGroup(QStringLiteral("Luminosità minima"), 1));
    column->addWidget(sliderGroup(QStringLiteral("Saturazione massima"), kColourLines + 1));

    auto* sizes = new QGroupBox(QStringLiteral("Misura"));
    auto* grid = new QGridLayout(sizes);
    grid->addWidget(new QLabel(QStringLiteral("Linea")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Lunghezza")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Diametro")), 0, 2);
    grid->addWidget(Shown("l1_text", 1), 1, 0);
    grid->addWidget(Shown("lunghezza", kSizeCharacters), 1, 1);
    grid->addWidget(Shown("Diametro", kSizeCharacters), 1, 2);
    grid->addWidget(Shown("L2_text", 1), 2, 0);
    grid->addWidget(Shown("lunghezza2", kSizeCharacters), 2, 1);
    grid->addWidget(Shown("Diametro2", kSizeCharacters), 2, 2);
    column->addWidget(sizes);
    column->addStretch();

    auto* close = new QPushButton(QStringLiteral("Chiudi"));
    close->setObjectName(QStringLiteral("Chiudi"));
    // With auto-default off, pressing Enter in an edit field does not press Chiudi and close the
    // dialog.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close);
    return column;
}

// Tags 1001..1004 for the minimum luminosity of lines 1..4, 2001..2004 for their maximum
// saturation.
QSlider* TColDirVideo::Slider(int slider)
{
    auto* control = new QSlider(Qt::Horizontal);
    const std::string component = "ScrollBar" + std::to_string(slider);
    control->setObjectName(QString::fromStdString(component));
    // The operator can only choose levels from 1 to 100.
    control->setRange(1, 100);
    // For example, slider 7 gives line (7 - 1) % 4 + 1 = 3, and tag 2000 + 3 = 2003; slider 2
    // gives tag 1002.
    const int line = (slider - 1) % kColourLines + 1;
    control->setProperty("tag", (slider <= kColourLines ? 1000 : 2000) + line);
    // Each slider is stored at its number minus one so that RedrawControls can find it by number.
    sliders_[static_cast<std::size_t>(slider - 1)] = control;
    // The change passes through the gate and reaches the model as decimal text, the same way a
    // typed value would.
    ConnectEdit(Gate(), control, &QSlider::valueChanged, this, [this, component](int value) {
        model_.Type(component, std::to_string(value));
        Redraw();
    });
    return control;
}

void TColDirVideo::AfterMouse()
{
    // The size cursor shows while the model reports that a window is being dragged.
    if (model_.Editing()) {
        picture_->setCursor(Qt::SizeAllCursor);
    } else {
        picture_->unsetCursor();
    }
    Redraw();
}

void TColDirVideo::RedrawControls()
{
    picture_->Show(model_.Image());
    for (int slider = 1; slider <= kDirectSliders; ++slider) {
        QSlider* control = sliders_[static_cast<std::size_t>(slider - 1)];
        // Blocking signals stops setValue from emitting valueChanged, which would send the model's
        // own value back to it as an edit.
        const QSignalBlocker quiet(control);
        control->setValue(model_.SliderPosition(slider));
    }
}

}  // namespace ortavel
