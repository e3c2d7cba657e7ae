/*
 * Lays out the about dialog from AboutModel's texts. An optional picture sits on the left; the
 * product texts and a form with the board and colour-system firmware sit on the right; a single OK
 * button accepts the dialog. Each text label takes its model component's name as its object name.
 */
#include "service/ui/about_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

constexpr int kPictureSide = 96;

// Names the label after its model component, so it can be looked up by that name.
QLabel* Text(const std::string& component, const std::string& text)
{
    auto* label = new QLabel(ToQString(text));
    label->setObjectName(QString::fromStdString(component));
    return label;
}

}  // namespace

TAboutBox::TAboutBox(AboutModel& model, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(ToQString(model.Caption()));

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    // The picture is loaded from the ProgramIcon path. If it cannot be loaded, the label simply
    // stays empty.
    const QPixmap customer(ToQString(model.ProgramIcon.string()));
    if (!customer.isNull()) {
        // Fits the picture into a 96-pixel square and keeps its proportions, so 200×100 becomes
        // 96×48.
        picture->setPixmap(customer.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
    }

    auto* texts = new QVBoxLayout;
    texts->addWidget(Text("ProductName", model.ProductName));
    texts->addWidget(Text("Version", model.Version));
    texts->addWidget(Text("Copyright", model.Copyright));
    texts->addWidget(Text("Comments", model.Comments));
    auto* board = new QFormLayout;
    board->addRow(QStringLiteral("Firmware Scheda:"), Text("firmboard", model.firmboard));
    board->addRow(QStringLiteral("Tipo Scheda:"), Text("typeboard", model.typeboard));
    board->addRow(QStringLiteral("Firmware Sistema Colore:"), Text("FirmColor", model.FirmColor));
    texts->addLayout(board);
    texts->addWidget(Text("copyright2", model.copyright2));
    texts->addWidget(Text("copyright3", model.copyright3));
    texts->addWidget(Text("Copyright4", model.Copyright4));

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignCenter);
}

}  // namespace ortavel
