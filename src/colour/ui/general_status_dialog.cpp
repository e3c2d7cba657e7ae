/*
 * Builds the general colour status dialog. A status row comes first, then a grid of current and
 * new values for each line, built from kGridRows, then the rotation and direction lists and
 * "Modifica". Each list sends the chosen entry's text to model.Type. RedrawControls sets each
 * list's index from the model's rot_type and mov_dir, so entries must stay in the same order as
 * their arrays.
 */
#include "colour/ui/general_status_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "colour/ui/status_dialog_parts.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

// A row of the lines' grid: the label, and the components of the value now and of the new one,
// each named by prefix + line number + suffix.
struct GridRow {
    const char* Label;
    std::string_view ShownPrefix;
    std::string_view ShownSuffix;
    std::string_view TypedPrefix;
    std::string_view TypedSuffix;
};

constexpr GridRow kGridRows[] = {
    {"Livello Min. =", "min_L", "", "min_nw_L", ""},
    {"Saturazione Max. =", "Sat_L", "", "Sat_nw_L", ""},
    {"K Rotazione =", "krot", "", "krot_nw_l", ""},
    {"Asse Centr.=", "L", "_ac", "L", "_nw_ac"},
    {"Larg. Asse =", "L", "_la", "L", "_nw_la"},
    {"Altez Tazze=", "L", "_At", "L", "_nw_at"},
    {"Offset Taz. =", "L", "_ot", "L", "_nw_ot"},
};

std::string Component(std::string_view prefix, int line, std::string_view suffix)
{
    return std::string(prefix) + std::to_string(line) + std::string(suffix);
}

}  // namespace

TColColStatus::TColColStatus(GeneralColourStatusModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ColColStatus", parent), model_(model)
{
    constexpr int kModeCharacters = 12;  // "Flash Cumul."
    auto* status = new QHBoxLayout;
    status->addWidget(PlainLabel("Configurato? ="));
    status->addWidget(Shown("configured"));
    status->addWidget(PlainLabel("Programma ="));
    status->addWidget(Shown("num_prog"));
    status->addWidget(PlainLabel("Modo Analisi ="));
    status->addWidget(Shown("Modo_Analisi", kModeCharacters));
    status->addStretch();

    rotation_ = List("rot_type", kRotationTypeNames);
    direction_ = List("mov_dir", kMovementDirectionNames);
    auto* lists = new QHBoxLayout;
    lists->addWidget(PlainLabel("Tipo Rotazione ="));
    lists->addWidget(rotation_);
    lists->addWidget(PlainLabel("Direzione Movimento ="));
    lists->addWidget(direction_);
    lists->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button("Modifica", QStringLiteral("Modifica")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(status);
    layout->addLayout(LinesGrid());
    layout->addLayout(lists);
    layout->addLayout(buttons);
    Redraw();
}

// Each line has two columns: the value now, read only, and the field for the new value.
QGridLayout* TColColStatus::LinesGrid()
{
    constexpr int kColumnsPerLine = 2;
    QGridLayout* grid = LineHeadedGrid(kColumnsPerLine);
    for (int line = 1; line <= kColourLines; ++line) {
        const int first = 1 + (line - 1) * kColumnsPerLine;
        grid->addWidget(PlainLabel("Attuale"), 1, first, Qt::AlignHCenter);
        grid->addWidget(PlainLabel("Nuovo"), 1, first + 1, Qt::AlignHCenter);
    }
    // Row 1 holds the "Attuale"/"Nuovo" headings, so the table rows start at row 2.
    int row = 2;
    for (const GridRow& gridRow : kGridRows) {
        grid->addWidget(PlainLabel(gridRow.Label), row, 0);
        for (int line = 1; line <= kColourLines; ++line) {
            const int first = 1 + (line - 1) * kColumnsPerLine;
            grid->addWidget(Shown(Component(gridRow.ShownPrefix, line, gridRow.ShownSuffix)), row,
                            first);
            grid->addWidget(Entry(Component(gridRow.TypedPrefix, line, gridRow.TypedSuffix)), row,
                            first + 1);
        }
        ++row;
    }
    return grid;
}

template <std::size_t N>
QComboBox* TColColStatus::List(const std::string& component,
                               const std::array<std::string_view, N>& entries)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromStdString(component));
    // Entries are added in array order, so each item's index equals its position in the array;
    // RedrawControls relies on this when it sets the index from the model.
    for (const std::string_view entry : entries) {
        list->addItem(ToQString(entry));
    }
    // activated, unlike currentIndexChanged, comes only from the operator.
    ConnectEdit(Gate(), list, &QComboBox::activated, this, [this, list, component](int) {
        // The model receives the entry's text, not its index.
        model_.Type(component, FromQString(list->currentText()));
        Redraw();
    });
    return list;
}

void TColColStatus::RedrawControls()
{
    for (const auto& [list, index] :
         {std::pair{rotation_, model_.rot_type}, std::pair{direction_, model_.mov_dir}}) {
        // Blocking signals keeps the change of index from reaching any connected slot while the
        // model's value is shown.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
}

}  // namespace ortavel
