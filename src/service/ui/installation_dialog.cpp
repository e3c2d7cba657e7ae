/*
 * Builds the installation dialog as two columns of group boxes, with "Salva" and "Stampa" below
 * them. Each group method makes its widgets through TestDialog's Entry, Tick and Button helpers,
 * or through List for combo boxes. Only the widgets RedrawControls must set from the model are
 * kept as members: the four lists, the two device labels and the encoder toggle. Operator edits
 * reach the model by component name and are followed by Redraw. The constructor must build every
 * group before its closing Redraw, because RedrawControls dereferences those members.
 */
#include "service/ui/installation_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

// Field widths in pixels.
constexpr int kShortFieldWidth = 44;
constexpr int kWideFieldWidth = 60;

// The index is clamped to 0..kPortListSize-1, so an out-of-range selection shows the first or last
// device, e.g. -1 shows device 0.
const std::string& DeviceOf(const InstallationModel& model, int index)
{
    return model.PortDevices.at(static_cast<std::size_t>(std::clamp(index, 0, kPortListSize - 1)));
}

// Returns the field, so the call can sit inside addRow.
QLineEdit* Narrow(QLineEdit* field, int width = kShortFieldWidth)
{
    field->setFixedWidth(width);
    return field;
}

}  // namespace

TInstallazione::TInstallazione(InstallationModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "Installazione", parent), model_(model)
{
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(PortsGroup());
    left->addWidget(PlantGroup());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(LinesGroup());
    right->addWidget(DistancesGroup());
    right->addWidget(MagnetsGroup());
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button("Button1", QStringLiteral("Salva")));
    buttons->addWidget(Button("Button2", QStringLiteral("Stampa")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    Redraw();
}

// Items are added in the order of the entries, so a list index equals the entry's index, which is
// what RedrawControls relies on when it sets the index from the model.
template <std::size_t N>
QComboBox* TInstallazione::List(const std::string& component,
                                const std::array<std::string, N>& entries)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromStdString(component));
    for (const std::string& entry : entries) {
        list->addItem(ToQString(entry));
    }
    // activated, unlike currentIndexChanged, comes only from the operator.
    ConnectEdit(Gate(), list, &QComboBox::activated, this, [this, list, component](int) {
        // The model receives the entry's text, not its index. Redraw then sets every list from the
        // model, so if the model keeps its old value the list returns to it.
        model_.Type(component, FromQString(list->currentText()));
        Redraw();
    });
    return list;
}

QGroupBox* TInstallazione::PortsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Porte seriali"));
    auto* form = new QFormLayout(group);
    port_ = List("ComSel1", InstallationModel::PortNames());
    auxPort_ = List("ComSel2", InstallationModel::PortNames());
    // Both lists get the same tooltip for each index: the description of that port.
    for (int index = 0; index < kPortListSize; ++index) {
        const QString device = ToQString(model_.PortDescription(index));
        port_->setItemData(index, device, Qt::ToolTipRole);
        auxPort_->setItemData(index, device, Qt::ToolTipRole);
    }
    // Left empty here; RedrawControls fills both labels with the selected ports' devices.
    portDevice_ = new QLabel;
    portDevice_->setObjectName(QStringLiteral("ComDevice1"));
    auxPortDevice_ = new QLabel;
    auxPortDevice_->setObjectName(QStringLiteral("ComDevice2"));
    auto* port = new QHBoxLayout;
    port->addWidget(port_);
    port->addWidget(portDevice_);
    auto* auxPort = new QHBoxLayout;
    auxPort->addWidget(auxPort_);
    auxPort->addWidget(auxPortDevice_);
    form->addRow(QStringLiteral("Seriale Centralina"), port);
    form->addRow(QStringLiteral("Seriale Ausiliaria"), auxPort);
    return group;
}

QGroupBox* TInstallazione::PlantGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Impianto"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Numero linee"), Narrow(Entry("LineeSel1")));
    form->addRow(QStringLiteral("Numero Uscite"), Narrow(Entry("UsciteSel2")));
    form->addRow(QStringLiteral("Numero Tazze/L."), Narrow(Entry("NumTazze1"), kWideFieldWidth));
    // A checkable button whose checked state mirrors SpeedButton1 on each redraw.
    encoder_ = Button("SpeedButton1", QString());
    encoder_->setCheckable(true);
    form->addRow(QStringLiteral("Rotazione Encoder"), encoder_);
    form->addRow(QStringLiteral("Fase Zero Encoder"), Narrow(Entry("FaseZero")));
    form->addRow(QStringLiteral("Rit. Tara"), Narrow(Entry("rittara")));
    tareType_ = List("tiptara", InstallationModel::TareTypeNames());
    form->addRow(QStringLiteral("Tipo Tara"), tareType_);
    form->addRow(QStringLiteral("Peso Min."), Narrow(Entry("PesMin")));
    form->addRow(Tick("SensCatena", QStringLiteral("Sensore Catena")));
    return group;
}

QGroupBox* TInstallazione::LinesGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Linee"));
    auto* grid = new QGridLayout(group);
    // Line N takes grid column N. Column 0 holds the row labels added after the loop.
    for (int line = 1; line <= kLineCount; ++line) {
        auto* heading = new QLabel(QStringLiteral("Linea %1").arg(line));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, line);
        const std::string number = std::to_string(line);
        // Components are named per line: "Kappa1", "Ini1", "Fin1" and so on.
        grid->addWidget(Narrow(Entry("Kappa" + number), kWideFieldWidth), 1, line);
        auto* window = new QHBoxLayout;
        window->addWidget(Narrow(Entry("Ini" + number)));
        window->addWidget(Narrow(Entry("Fin" + number)));
        grid->addLayout(window, 2, line);
    }
    grid->addWidget(new QLabel(QStringLiteral("K-peso")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Lettura I/F")), 2, 0);
    return group;
}

QGroupBox* TInstallazione::MagnetsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Magneti"));
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    activation_ = List("TipoAttivMagn1", InstallationModel::ActivationNames());
    form->addRow(QStringLiteral("Tipo attiv."), activation_);
    form->addRow(QStringLiteral("Apertura"), Narrow(Entry("Apertura")));
    QLineEdit* duration = Narrow(Entry("DurataMagn"));
    // Accepts at most two characters.
    duration->setMaxLength(2);
    form->addRow(QStringLiteral("Durata"), duration);
    return group;
}

QGroupBox* TInstallazione::DistancesGroup()
{
    constexpr int kColumns = 6;
    auto* group = new QGroupBox(QStringLiteral("Distanza Uscite"));
    auto* grid = new QGridLayout(group);
    for (int exit = 1; exit <= kExitCount; ++exit) {
        // Exits fill six pairs of columns per row, label then field. For example, exit 8 goes to
        // row 1, with its label at column (7 % 6) * 2 = 2 and its field at column 3.
        const int row = (exit - 1) / kColumns;
        const int column = (exit - 1) % kColumns * 2;
        grid->addWidget(new QLabel(QStringLiteral("Us. %1").arg(exit)), row, column,
                        Qt::AlignRight);
        QLineEdit* distance = Narrow(Entry("Dist" + std::to_string(exit)), 36);
        distance->setMaxLength(2);
        grid->addWidget(distance, row, column + 1);
    }
    return group;
}

void TInstallazione::RedrawControls()
{
    // Each list is paired with the model index it must show.
    const std::pair<QComboBox*, int> lists[] = {{port_, model_.ComSel1},
                                                {auxPort_, model_.ComSel2},
                                                {tareType_, model_.tiptara},
                                                {activation_, model_.TipoAttivMagn1}};
    for (const auto& [list, index] : lists) {
        // The list's signals are blocked while its index is set from the model, so setting it
        // sends nothing back.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    // The device labels follow the chosen indexes through DeviceOf's clamping.
    portDevice_->setText(ToQString(DeviceOf(model_, model_.ComSel1)));
    auxPortDevice_->setText(ToQString(DeviceOf(model_, model_.ComSel2)));
    encoder_->setChecked(model_.SpeedButton1);
}

}  // namespace ortavel
