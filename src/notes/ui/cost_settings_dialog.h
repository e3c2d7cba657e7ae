// TImpCosti: the Qt view of CostSettingsModel. What the operator types goes to the model's
// rules; the fields those rules change are redrawn from the model.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "notes/cost_settings.h"

class QGridLayout;
class QLineEdit;

namespace ortavel {

class EntryGate;

class TImpCosti : public QDialog {
public:
    explicit TImpCosti(CostSettingsModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    void AddCategories(QGridLayout& grid);
    void AddTotals(QGridLayout& grid, int firstRow);
    QLineEdit* MakeEntry(std::string CostSettingsModel::*field, const char* component);
    QLineEdit* MakeShown(std::string CostSettingsModel::*field, const char* component);
    void Refresh(const QLineEdit* typedInto);

    CostSettingsModel& model_;

    EntryGate& gate_;
    std::vector<std::function<void(const QLineEdit*)>> refreshers_;
};

}  // namespace ortavel
