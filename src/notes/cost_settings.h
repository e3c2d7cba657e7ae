// The labour cost view (TImpCosti, "Impostazione Costi"): persons and hourly cost of three
// categories of workers, the lire and euro fields that follow each other while the operator
// types, the totals, and the flow that applies the costs to the cost measure and stores them.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "archive/company_files.h"
#include "notes/production_measure.h"
#include "operator/ui_port.h"

namespace ortavel {

inline constexpr std::string_view kCostSettingsCaption = "Impostazione Costi";

constexpr std::size_t kCostCategoryCount = 3;

// Fields named as the view's components, all texts as shown. Typing goes into the component
// named, which has the focus: only that field's own rule runs, so a field filled by the rule of
// another never answers back.
class CostSettingsModel : public ModalView {
public:
    std::string NPers1, NPers2, NPers3;      // "N. Persone"
    std::string CostoL1, CostoL2, CostoL3;   // "Costo Orario", lire
    std::string CostoE1, CostoE2, CostoE3;   // "Euro", derived from lire and never stored
    std::string CostoCompL, CostoCompE;      // "Costo orario complessivo"
    std::string CostoMinutoL, CostoMinutoE;  // "Costo / Minuto"

    std::string Caption() const override;
    bool Type(std::string_view component, std::string_view text) override;

    // The stored persons and lire of each category, with their euro fields and the totals.
    void Fill(const CostSettings& stored);
    // Every total recomputed from the persons and lire shown.
    void RecomputeTotals();

    std::string& Persons(std::size_t category);
    std::string& Lire(std::size_t category);
    std::string& Euro(std::size_t category);
    const std::string& Persons(std::size_t category) const;
    const std::string& Lire(std::size_t category) const;
};

// The costs in use: the stored texts and their values (0 where a text is not a number).
struct CostsInUse {
    CostSettings Stored;
    std::array<int, kCostCategoryCount> PersonCounts{};
    std::array<double, kCostCategoryCount> HourlyCosts{};
};

// At start-up: the stored costs (or their defaults) fill the view and are put in use as on
// "Salva", without storing them again.
void ApplyStoredCostSettings(const CostSettings& stored, CostSettingsModel& model,
                             ProductionMeasure& measure, CostsInUse& costs);

// Shows the view as it was left. On "Salva" the costs are put in use and stored in the working
// folder's cost file, unless a person count or cost is too long for the file's fields: that is
// refused with a message and nothing changes. The totals are refreshed in any case. True when
// the costs were stored.
bool EditCostSettings(Ui& ui, CostSettingsModel& model, ProductionMeasure& measure,
                      CostsInUse& costs, const std::filesystem::path& workingFolder,
                      const std::function<void()>& refreshTotals);

}  // namespace ortavel
