/*
 * Lays out the editor's pages as grids: one weights page per class, the packaging page and the
 * colour page. Every field widget comes from the FieldMaker, asked once per component name built
 * by the model's component functions; the builders only choose each widget's grid cell, alignment
 * and captions. PageAround wraps each grid so it stays in the top-left corner with the spare space
 * below and to the right. The number of exit columns on a weights page comes from asking the model
 * which exit components exist, not from a constant here.
 */
#include "programs/ui/new_program_pages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <string_view>

#include "operator/ui/qt_text.h"
#include "programs/new_program_model.h"

namespace ortavel {

namespace {

// Grid columns of a "P/U" page: the row number and the calibre name under one heading, the two
// weights, then the exits.
constexpr int kRowNumberColumn = 0;
constexpr int kCalibreNameColumn = 1;
constexpr int kLowerWeightColumn = 2;
constexpr int kUpperWeightColumn = 3;
// Exits follow the two weight columns: the exit at index c of kExitColumns sits in grid column 4 +
// c, so the tenth exit lands in column 13.
constexpr int kFirstExitColumn = 4;
// Two heading rows: the column captions, then the exit letters.
constexpr int kHeadingRows = 2;

// Used for both horizontal and vertical spacing, so every grid on these pages is equally tight.
constexpr int kGridSpacing = 3;

constexpr std::string_view kClassNameCaption = "Nome classe";
constexpr std::string_view kCalibreCaption = "Calibro";
constexpr std::string_view kLowerWeightCaption = "Peso min";
constexpr std::string_view kUpperWeightCaption = "Peso max";
constexpr std::string_view kExitsCaption = "Uscite";

// A packaging column's heading, and the function naming its component for a calibre row counted
// from 1.
struct PackagingColumn {
    std::string_view Caption;
    std::string (*Component)(int row);
};
// Array order is grid column order: entry 0 goes in grid column 0, entry 3 in column 3.
constexpr std::array<PackagingColumn, 4> kPackagingColumns{{
    {"Calibro", CalibreCaptionComponent},
    {"Peso", PackWeightComponent},
    {"Numero", PackCountComponent},
    {"Tipo", PackTypeComponent},
}};

// Each range takes a minimum and a maximum column, in the order the record keeps the limits.
constexpr std::array<std::string_view, kColourLimitsPerClass / 2> kColourRangeCaptions{
    "Colore base", "Colore Superfice", "Perc. Superfice"};
// The second heading row of the colour page captions each range's pair of columns, min first.
constexpr std::array<std::string_view, 2> kRangeEndCaptions{"min", "max"};
// Indexed by classIndex, so row caption 0 belongs to the base class.
constexpr std::array<std::string_view, kClassVariants> kColourRowCaptions{"Classe Base", "Classe 1",
                                                                          "Classe 2", "Classe 3"};
constexpr int kColourClassNameColumn = 1;
// Column 0 holds the row caption and column 1 the class name, so limit n goes in column 2 + n, and
// range r's min and max take columns 2 + 2r and 3 + 2r.
constexpr int kFirstColourLimitColumn = 2;

struct SingleLimit {
    std::string_view Caption;
    std::string_view Component;
};
// Shown in this order as labelled rows of a form under the colour grid.
constexpr std::array<SingleLimit, 3> kSingleLimits{{
    {"Limite Colore superfice", kFacetLimitComponent},
    {"Colore Min", kMinimumLimitComponent},
    {"Colore Max", kBandShiftComponent},
}};

// Each call makes a new label, which the layout it is added to takes over.
QLabel* Caption(std::string_view text)
{
    return new QLabel(ToQString(text));
}

QGridLayout* CompactGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kGridSpacing);
    grid->setVerticalSpacing(kGridSpacing);
    return grid;
}

// The page holds its grid at the top left; the free space goes below and to the right.
QWidget* PageAround(QLayout* top, QLayout* grid, QLayout* bottom)
{
    auto* page = new QWidget;
    auto* gridRow = new QHBoxLayout;
    gridRow->addLayout(grid);
    gridRow->addStretch();
    auto* layout = new QVBoxLayout(page);
    // Only the grid is required; the weights page passes no bottom layout and the other pages pass
    // no top one.
    if (top != nullptr) {
        layout->addLayout(top);
    }
    layout->addLayout(gridRow);
    if (bottom != nullptr) {
        layout->addLayout(bottom);
    }
    layout->addStretch();
    return page;
}

// The exit columns a class page has: four, or ten on the base page (the last six hidden with
// the colour system).
std::size_t ExitColumnCount(const NewProgramModel& model, int classIndex)
{
    std::size_t count = 0;
    // Probes only row 1's components, in kExitColumns order, and stops at the first that is
    // missing, so the count is the length of the leading run that exists; a later exit after a
    // missing one is not counted.
    while (count < kExitColumns.size() &&
           model.Field(ExitComponent(classIndex, 1, kExitColumns[count])) != nullptr) {
        ++count;
    }
    return count;
}

void AddWeightsHeadings(QGridLayout& grid, const NewProgramModel& model, int classIndex,
                        std::size_t exitColumns)
{
    // The "Calibro" heading spans two columns from column 0, over both the row numbers and the
    // calibre names.
    grid.addWidget(Caption(kCalibreCaption), 0, kRowNumberColumn, 1, 2, Qt::AlignHCenter);
    grid.addWidget(Caption(kLowerWeightCaption), 0, kLowerWeightColumn, Qt::AlignHCenter);
    grid.addWidget(Caption(kUpperWeightCaption), 0, kUpperWeightColumn, Qt::AlignHCenter);
    // Spans every counted exit column, over the row of exit letters below it.
    grid.addWidget(Caption(kExitsCaption), 0, kFirstExitColumn, 1, static_cast<int>(exitColumns),
                   Qt::AlignHCenter);
    for (std::size_t column = 0; column < exitColumns; ++column) {
        const char letter = kExitColumns[column];
        QLabel* heading = Caption(std::string_view(&letter, 1));
        // The letter goes with its column: hidden when the column's fields are.
        heading->setVisible(model.Field(ExitComponent(classIndex, 1, letter))->Visible);
        grid.addWidget(heading, 1, kFirstExitColumn + static_cast<int>(column), Qt::AlignHCenter);
    }
}

void AddCalibreRow(QGridLayout& grid, int classIndex, int row, std::size_t exitColumns,
                   const FieldMaker& make)
{
    // Calibre rows are counted from 1 and follow the two heading rows: row 1 goes in grid row 2,
    // row 3 in grid row 4.
    const int gridRow = kHeadingRows + row - 1;
    grid.addWidget(Caption(std::to_string(row)), gridRow, kRowNumberColumn, Qt::AlignRight);
    grid.addWidget(make(CalibreNameComponent(classIndex, row)), gridRow, kCalibreNameColumn);
    grid.addWidget(make(LowerWeightComponent(classIndex, row)), gridRow, kLowerWeightColumn,
                   Qt::AlignHCenter);
    grid.addWidget(make(UpperWeightComponent(classIndex, row)), gridRow, kUpperWeightColumn,
                   Qt::AlignHCenter);
    // Every row uses the exit count probed on row 1, so each row gets the same exit columns as the
    // headings.
    for (std::size_t column = 0; column < exitColumns; ++column) {
        grid.addWidget(make(ExitComponent(classIndex, row, kExitColumns[column])), gridRow,
                       kFirstExitColumn + static_cast<int>(column));
    }
}

}  // namespace

QWidget* BuildWeightsPage(const NewProgramModel& model, int classIndex, const FieldMaker& make)
{
    auto* className = new QHBoxLayout;
    className->addWidget(Caption(kClassNameCaption));
    className->addWidget(make(ClassNameComponent(classIndex)));
    className->addStretch();

    // Counted once per page, before any row is built, and shared by the headings and every calibre
    // row.
    const std::size_t exitColumns = ExitColumnCount(model, classIndex);
    QGridLayout* grid = CompactGrid();
    AddWeightsHeadings(*grid, model, classIndex, exitColumns);
    for (int row = 1; row <= kCalibreRows; ++row) {
        AddCalibreRow(*grid, classIndex, row, exitColumns, make);
    }
    return PageAround(className, grid, nullptr);
}

QWidget* BuildPackagingPage(const FieldMaker& make)
{
    QGridLayout* grid = CompactGrid();
    for (std::size_t column = 0; column < kPackagingColumns.size(); ++column) {
        const int gridColumn = static_cast<int>(column);
        grid->addWidget(Caption(kPackagingColumns[column].Caption), 0, gridColumn,
                        Qt::AlignHCenter);
        for (int row = 1; row <= kCalibreRows; ++row) {
            // The packaging page has a single heading row, so calibre row r goes straight into
            // grid row r.
            grid->addWidget(make(kPackagingColumns[column].Component(row)), row, gridColumn);
        }
    }
    return PageAround(nullptr, grid, nullptr);
}

QWidget* BuildColourPage(const FieldMaker& make)
{
    QGridLayout* grid = CompactGrid();
    for (std::size_t range = 0; range < kColourRangeCaptions.size(); ++range) {
        // For example, range 2 ("Perc. Superfice") spans columns 6 and 7, with "min" over column 6
        // and "max" over column 7.
        const int firstColumn = kFirstColourLimitColumn + 2 * static_cast<int>(range);
        grid->addWidget(Caption(kColourRangeCaptions[range]), 0, firstColumn, 1, 2,
                        Qt::AlignHCenter);
        for (std::size_t end = 0; end < kRangeEndCaptions.size(); ++end) {
            grid->addWidget(Caption(kRangeEndCaptions[end]), 1, firstColumn + static_cast<int>(end),
                            Qt::AlignHCenter);
        }
    }
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        // Class rows follow the two heading rows: class 0 goes in grid row 2, class 1 in grid row
        // 3.
        const int gridRow = kHeadingRows + classIndex;
        grid->addWidget(Caption(kColourRowCaptions[static_cast<std::size_t>(classIndex)]), gridRow,
                        0);
        grid->addWidget(make(ColourClassNameComponent(classIndex)), gridRow,
                        kColourClassNameColumn);
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            grid->addWidget(make(ColourLimitComponent(classIndex, limit)), gridRow,
                            kFirstColourLimitColumn + limit);
        }
    }
    // Passed to PageAround as its bottom layout, so the single limits sit under the grid.
    auto* singles = new QFormLayout;
    for (const SingleLimit& single : kSingleLimits) {
        singles->addRow(ToQString(single.Caption), make(std::string(single.Component)));
    }
    return PageAround(nullptr, grid, singles);
}

}  // namespace ortavel
