/*
 * TImpCosti lays out a grid of three category rows, each with person, lire and euro entries,
 * followed by two read-only total rows. Each field is bound by a pointer-to-member to a
 * CostSettingsModel string. MakeShown registers one refresher per field. Each operator edit goes
 * to model_.Type under the field's component name, and Refresh then redraws every other field from
 * the model. Refresh(nullptr) in the constructor fills every field at the start.
 */
#include "notes/ui/cost_settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "operator/ui/qt_text.h"
#include "operator/ui/save_button.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

using Field = std::string CostSettingsModel::*;

// Components and Fields share the same column order, so the two arrays are indexed together.
struct CategoryRow {
    const char* Caption;
    std::array<const char*, 3> Components;  // persons, lire, euro
    std::array<Field, 3> Fields;
};

// The component names serve both as the widgets' object names and as the keys given to
// model_.Type.
const std::array<CategoryRow, kCostCategoryCount> kCategoryRows = {{
    {"Categoria 1",
     {"NPers1", "CostoL1", "CostoE1"},
     {&CostSettingsModel::NPers1, &CostSettingsModel::CostoL1, &CostSettingsModel::CostoE1}},
    {"Categoria 2",
     {"NPers2", "CostoL2", "CostoE2"},
     {&CostSettingsModel::NPers2, &CostSettingsModel::CostoL2, &CostSettingsModel::CostoE2}},
    {"Categoria 3",
     {"NPers3", "CostoL3", "CostoE3"},
     {&CostSettingsModel::NPers3, &CostSettingsModel::CostoL3, &CostSettingsModel::CostoE3}},
}};

struct TotalRow {
    const char* Caption;
    std::array<const char*, 2> Components;  // lire, euro
    std::array<Field, 2> Fields;
};

const std::array<TotalRow, 2> kTotalRows = {{
    {"Costo orario complessivo",
     {"CostoCompL", "CostoCompE"},
     {&CostSettingsModel::CostoCompL, &CostSettingsModel::CostoCompE}},
    {"Costo / Minuto",
     {"CostoMinutoL", "CostoMinutoE"},
     {&CostSettingsModel::CostoMinutoL, &CostSettingsModel::CostoMinutoE}},
}};

QLabel* Heading(const char* utf8)
{
    return new QLabel(QString::fromUtf8(utf8));
}

}  // namespace

TImpCosti::TImpCosti(CostSettingsModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model), gate_(gate)
{
    setObjectName(QStringLiteral("ImpCosti"));
    setWindowTitle(ToQString(model.Caption()));

    auto* grid = new QGridLayout;
    AddCategories(*grid);
    // The totals start after the heading row and the three category rows, at row 4.
    AddTotals(*grid, grid->rowCount());

    QHBoxLayout* buttons = SaveButtonRow(*this, QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // nullptr matches no field, so every field is filled from the model.
    Refresh(nullptr);
}

void TImpCosti::AddCategories(QGridLayout& grid)
{
    grid.addWidget(Heading("N. Persone"), 0, 1);
    grid.addWidget(Heading("Costo Orario £"), 0, 2);
    grid.addWidget(Heading("Euro"), 0, 3);
    int row = 1;
    for (const CategoryRow& category : kCategoryRows) {
        grid.addWidget(Heading(category.Caption), row, 0);
        for (std::size_t column = 0; column < category.Fields.size(); ++column) {
            grid.addWidget(MakeEntry(category.Fields[column], category.Components[column]), row,
                           static_cast<int>(column) + 1);
        }
        ++row;
    }
}

void TImpCosti::AddTotals(QGridLayout& grid, int firstRow)
{
    int row = firstRow;
    for (const TotalRow& total : kTotalRows) {
        // Each caption spans columns 0 and 1, so the lire and euro totals fall in columns 2 and 3,
        // under the categories' lire and euro.
        grid.addWidget(Heading(total.Caption), row, 0, 1, 2);
        for (std::size_t column = 0; column < total.Fields.size(); ++column) {
            grid.addWidget(MakeShown(total.Fields[column], total.Components[column]), row,
                           static_cast<int>(column) + 2);
        }
        ++row;
    }
}

QLineEdit* TImpCosti::MakeEntry(Field field, const char* component)
{
    auto* entry = MakeShown(field, component);
    // Editable entries are built through MakeShown, so they too get a refresher before being made
    // writable.
    entry->setReadOnly(false);
    // textEdited comes only from the operator: the field typed into is the one with the focus,
    // and redrawing the others from the model never runs their rules.
    ConnectEdit(gate_, entry, &QLineEdit::textEdited, this,
                [this, entry, component](const QString& text) {
                    // The model applies its rules to the typed text, and the totals and the other
                    // fields may change as a result.
                    model_.Type(component, FromQString(text));
                    Refresh(entry);
                });
    return entry;
}

QLineEdit* TImpCosti::MakeShown(Field field, const char* component)
{
    auto* entry = new QLineEdit;
    entry->setObjectName(QString::fromLatin1(component));
    entry->setReadOnly(true);
    entry->setAlignment(Qt::AlignRight);
    refreshers_.emplace_back([this, entry, field](const QLineEdit* typedInto) {
        const QString text = ToQString(model_.*field);
        // The field being typed into is never rewritten, and any other field is set only when its
        // text differs, so unchanged fields are left as they are.
        if (entry != typedInto && entry->text() != text) {
            entry->setText(text);
        }
    });
    return entry;
}

// The field being typed into keeps its own text and caret.
void TImpCosti::Refresh(const QLineEdit* typedInto)
{
    for (const auto& refresh : refreshers_) {
        refresh(typedInto);
    }
}

}  // namespace ortavel
