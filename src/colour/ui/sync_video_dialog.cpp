/*
 * Builds the synchronised video dialog. A top grid holds the line selector, the acquisition and
 * data buttons, two check boxes, the clicked pixel's values and a close button, and below it there
 * is one row per cup with its image, histogram and counts. Selector edits and clicks on either
 * picture go through the entry gate, change the model and then redraw. RedrawControls copies the
 * model's current line and both cups' pictures into widgets that are not plain text fields.
 */
#include "colour/ui/sync_video_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "colour/ui/video_picture.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

// The cups' images are scaled into this box.
constexpr QSize kImageBox{320, 240};
constexpr QSize kHistogram{kHistogramWidth, kHistogramHeight};
constexpr int kCountCharacters = 6;

struct CupNames {
    const char* Image;
    const char* Histogram;
    const char* Pixels;
    const char* Peak;
    const char* Index;
    const char* Position;
};

// Entries 0 and 1 match the cup numbers passed to Cup and to the model, and every string is a
// model component name.
constexpr std::array<CupNames, 2> kCups{{
    {"Image1", "Histo1", "N_pixel_img1", "vmax1", "Index_color", "pos"},
    {"Image2", "Histo2", "n_pixel_img2", "vmax2", "Index_color2", "pos2"},
}};

}  // namespace

TColVideoSync::TColVideoSync(SyncVideoModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ColVideoSync", parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Controls());
    layout->addLayout(Cup(0));
    layout->addLayout(Cup(1));
    Redraw();
}

QLayout* TColVideoSync::Controls()
{
    // The items run "linea 1" to "linea N", so an item's index is its line minus one, which
    // RedrawControls relies on.
    lines_ = new QComboBox;
    lines_->setObjectName(QStringLiteral("numero_linea"));
    for (int line = 1; line <= kColourLines; ++line) {
        lines_->addItem(QStringLiteral("linea %1").arg(line));
    }
    // The model receives the item's text as it stands, for example "linea 2", and Redraw then
    // refreshes every field.
    ConnectEdit(Gate(), lines_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        model_.Type("numero_linea", FromQString(text));
        Redraw();
    });

    auto* grid = new QGridLayout;
    grid->addWidget(lines_, 0, 0);
    grid->addWidget(Button("Acquisisci", QStringLiteral("Acquisisci")), 0, 1);
    grid->addWidget(Tick("Auto_refresh", QStringLiteral("Auto_refresh")), 0, 2);
    grid->addWidget(Tick("lockfruit", QStringLiteral("Aggancio alla tazza")), 0, 3);
    grid->addWidget(Button("Dati Locali", QStringLiteral("Dati Locali")), 1, 0);
    grid->addWidget(Button("Dati Remoti", QStringLiteral("Dati Remoti")), 1, 1);

    auto* pixel = new QHBoxLayout;
    pixel->addWidget(new QLabel(QStringLiteral("LUM")));
    pixel->addWidget(Shown("Y_val", 3));
    pixel->addWidget(new QLabel(QStringLiteral("Sat.")));
    pixel->addWidget(Shown("ry_val", 3));
    pixel->addWidget(new QLabel(QStringLiteral("Colore")));
    pixel->addWidget(Shown("By_Val", 3));
    pixel->addStretch();
    grid->addLayout(pixel, 1, 2, 1, 2);

    auto* close = new QPushButton(QStringLiteral("Chiudi"));
    close->setObjectName(QStringLiteral("Chiudi"));
    // Turning off auto-default keeps this button from becoming the one Enter presses.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(close, 0, 5);
    // Empty column 4 takes the spare width, which pushes the close button to the right.
    grid->setColumnStretch(4, 1);
    return grid;
}

QLayout* TColVideoSync::Cup(int cup)
{
    // cup must be 0 or 1; any other value indexes past kCups.
    const CupNames& names = kCups[static_cast<std::size_t>(cup)];
    auto* image = new VideoPicture(names.Image, kImageBox);
    image->Pressed = [this, cup](int x, int y, MouseButton button) {
        // The coordinates arrive already in image pixels, and the click runs through the gate like
        // a typed edit before the dialog redraws.
        Gate().RunEdit([this, cup, x, y, button] {
            model_.ClickImage(cup, x, y, button);
            Redraw();
        });
    };
    auto* histogram = new VideoPicture(names.Histogram, kHistogram);
    // Only x matters on a histogram; y and the button are ignored.
    histogram->Pressed = [this, cup](int x, int, MouseButton) {
        Gate().RunEdit([this, cup, x] {
            model_.ClickHistogram(cup, x);
            Redraw();
        });
    };
    // These pointers let RedrawControls push new pictures, and both cups are filled in before the
    // constructor's Redraw.
    images_[static_cast<std::size_t>(cup)] = image;
    histograms_[static_cast<std::size_t>(cup)] = histogram;

    auto* values = new QHBoxLayout;
    values->addWidget(new QLabel(QStringLiteral("N. pixel")));
    values->addWidget(Shown(names.Pixels, kCountCharacters));
    values->addWidget(new QLabel(QStringLiteral("PICCO")));
    values->addWidget(Shown(names.Peak, kCountCharacters));
    values->addWidget(new QLabel(QStringLiteral("I. Colore")));
    values->addWidget(Shown(names.Index, 3));
    values->addWidget(new QLabel(QStringLiteral("pos")));
    values->addWidget(Shown(names.Position, 3));
    values->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(histogram);
    right->addLayout(values);
    right->addStretch();

    auto* row = new QHBoxLayout;
    row->addWidget(image, 0, Qt::AlignTop);
    row->addLayout(right);
    return row;
}

void TColVideoSync::RedrawControls()
{
    {
        // The blocker stops setCurrentIndex from emitting currentTextChanged, which would
        // otherwise send the model its own line back as an edit.
        const QSignalBlocker quiet(lines_);
        lines_->setCurrentIndex(model_.Line() - 1);
    }
    for (int cup = 0; cup < 2; ++cup) {
        images_[static_cast<std::size_t>(cup)]->Show(model_.Image(cup));
        histograms_[static_cast<std::size_t>(cup)]->Show(model_.HistogramImage(cup));
    }
}

}  // namespace ortavel
