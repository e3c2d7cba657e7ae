/*
 * Builds the stored-data dialog: a grid with one labelled row per measurement and one column per
 * colour line, and below it a comment entry with a save button. Each grid cell shows the model
 * component named by the row's stem followed by the line number.
 */
#include "colour/ui/stored_data_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "colour/ui/status_dialog_parts.h"

namespace ortavel {

namespace {

// The measurement's rows: label and component stem (line 1's pixel count is named apart).
struct MeasurementRow {
    const char* Label;
    const char* Stem;
};

constexpr MeasurementRow kRows[] = {
    {"Pixel", "N_pixel"},          {"I. Colore", "Index_color"}, {"I. Superfice", "Index_Surf"},
    {"Percentuale", "Cover_Surf"}, {"Diametro", "Diameter"},     {"CLASSE", "Classe"},
};

constexpr int kCommentCharacters = 30;

}  // namespace

TColDatiMem::TColDatiMem(StoredDataModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ColDatiMem", parent)
{
    auto* comment = new QHBoxLayout;
    comment->addWidget(PlainLabel("Commento"));
    QLineEdit* commentField = Entry("commento", kCommentCharacters);
    commentField->setAlignment(Qt::AlignLeft);
    comment->addWidget(commentField);
    comment->addWidget(Button("SalvaFile", QStringLiteral("Salva su File")));
    comment->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MeasurementGrid());
    layout->addLayout(comment);
    Redraw();
}

QGridLayout* TColDatiMem::MeasurementGrid()
{
    // Measurement rows start at 1 and labels sit in column 0, so line n lands in column n.
    QGridLayout* grid = LineHeadedGrid(1);
    int row = 1;
    for (const MeasurementRow& measurement : kRows) {
        grid->addWidget(PlainLabel(measurement.Label), row, 0);
        for (int line = 1; line <= kColourLines; ++line) {
            const bool firstPixels = line == 1 && row == 1;
            const std::string component =
                (firstPixels ? std::string("n_pixel") : std::string(measurement.Stem)) +
                std::to_string(line);
            grid->addWidget(Shown(component), row, line, Qt::AlignHCenter);
        }
        ++row;
    }
    return grid;
}

}  // namespace ortavel
