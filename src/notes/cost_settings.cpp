/*
 * Backs the cost settings view, where each of three categories has a person count, an hourly cost
 * in lire and its euro equivalent, all held as texts. kCostFields maps each component name to its
 * member, so Type and the accessors reach any field by name or by kind and category. Type keeps
 * the two currencies in step and recomputes the totals. PutInUse turns the texts into the counts,
 * costs and per-minute figures used elsewhere. ApplyStoredCostSettings runs that path at start-up,
 * while EditCostSettings runs it after "Salva", once a length check passes, and then saves.
 */
#include "notes/cost_settings.h"

#include <optional>

#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"

namespace ortavel {
namespace {

constexpr double kMinutesPerHour = 60;
constexpr std::size_t kCategoryEuroWidth = 4;
constexpr int kCategoryEuroDecimals = 2;
constexpr std::size_t kTotalLireWidth = 7;
constexpr std::size_t kTotalEuroWidth = 3;
constexpr int kTotalEuroDecimals = 3;
// Room in the cost file for each category.
constexpr std::size_t kPersonsDigits = 2;
constexpr std::size_t kCostDigits = 6;

// The enumerators' values index the blocks of kCostFields, so their order must match the table.
enum class FieldKind { Persons, Lire, Euro };

struct CostField {
    std::string_view Component;
    FieldKind Kind;
    std::size_t Category;
    std::string CostSettingsModel::*Text;
};

// The rows run Persons, Lire, Euro, with categories 0 to 2 in each, and FieldOf relies on this.
// For example, (Euro, 1) gives index 2×3+1 = 7, which is CostoE2.
const std::array<CostField, 3 * kCostCategoryCount> kCostFields = {{
    {"NPers1", FieldKind::Persons, 0, &CostSettingsModel::NPers1},
    {"NPers2", FieldKind::Persons, 1, &CostSettingsModel::NPers2},
    {"NPers3", FieldKind::Persons, 2, &CostSettingsModel::NPers3},
    {"CostoL1", FieldKind::Lire, 0, &CostSettingsModel::CostoL1},
    {"CostoL2", FieldKind::Lire, 1, &CostSettingsModel::CostoL2},
    {"CostoL3", FieldKind::Lire, 2, &CostSettingsModel::CostoL3},
    {"CostoE1", FieldKind::Euro, 0, &CostSettingsModel::CostoE1},
    {"CostoE2", FieldKind::Euro, 1, &CostSettingsModel::CostoE2},
    {"CostoE3", FieldKind::Euro, 2, &CostSettingsModel::CostoE3},
}};

// A name not in the table gives nullptr, and Type then returns false.
const CostField* FindField(std::string_view component)
{
    for (const CostField& field : kCostFields) {
        if (field.Component == component) {
            return &field;
        }
    }
    return nullptr;
}

const CostField& FieldOf(FieldKind kind, std::size_t category)
{
    return kCostFields[static_cast<std::size_t>(kind) * kCostCategoryCount + category];
}

int PersonCount(std::string_view text)
{
    // Text that doesn't parse counts as 0 persons, and HourlyCost likewise treats such text as 0
    // lire.
    return TryStrToInt(text).value_or(0);
}

double HourlyCost(std::string_view text)
{
    return TryStrToFloat(text).value_or(0);
}

// The euro field follows its lire field only while the lire read as a whole number.
void ShowEuroOfLire(CostSettingsModel& model, std::size_t category)
{
    // Text TryStrToInt rejects leaves the euro field as it was.
    if (const auto lire = TryStrToInt(model.Lire(category))) {
        model.Euro(category) =
            FormatFixed(*lire / LIRE_PER_EURO, kCategoryEuroWidth, kCategoryEuroDecimals);
    }
}

void ShowLireOfEuro(CostSettingsModel& model, std::size_t category, std::string_view euroText)
{
    if (const auto euro = TryStrToFloat(euroText)) {
        // The lire follow the euro rounded to whole lire.
        model.Lire(category) = FormatFixed(*euro * LIRE_PER_EURO, kCategoryEuroWidth, 0);
    }
}

// The message that refuses a value the cost file has no room for; nullopt when all fit.
std::optional<std::string> TooLongField(const CostSettingsModel& model)
{
    for (std::size_t category = 0; category < kCostCategoryCount; ++category) {
        const std::string number = std::to_string(category + 1);
        // The lengths are of trimmed text, so " 120 " in persons counts as three digits and is
        // refused. The first offending category is the one reported.
        if (Trim(model.Persons(category)).size() > kPersonsDigits) {
            return "Il campo N. Persone della Categoria " + number +
                   " accetta al massimo 2 cifre (da 0 a 99): costi non salvati";
        }
        if (Trim(model.Lire(category)).size() > kCostDigits) {
            return "Il campo Costo Orario della Categoria " + number +
                   " accetta al massimo 6 cifre (fino a 999999 lire): costi non salvati";
        }
    }
    return std::nullopt;
}

// Steps shared by start-up and "Salva": the shown cost per minute and each category's values
// go into use. Blanks around a value are dropped from the stored text, since a longer text
// would shift every field after it in the file.
void PutInUse(const CostSettingsModel& model, ProductionMeasure& measure, CostsInUse& costs)
{
    // This reads the shown per-minute total, so RecomputeTotals must have run since the last
    // change; Fill and Type both do that.
    measure.CostPerMinute = TryStrToFloat(model.CostoMinutoL).value_or(0);
    double perMinute = 0;
    for (std::size_t category = 0; category < kCostCategoryCount; ++category) {
        CostCategory& stored = costs.Stored.Categories[category];
        stored.Persons = Trim(model.Persons(category));
        stored.Cost = Trim(model.Lire(category));
        costs.PersonCounts[category] = PersonCount(stored.Persons);
        costs.HourlyCosts[category] = HourlyCost(stored.Cost);
        // Two persons at 30000 lire an hour add 2×30000/60 = 1000 lire a minute.
        perMinute += costs.PersonCounts[category] * costs.HourlyCosts[category] / kMinutesPerHour;
    }
    measure.RunningCost = RoundToLire(perMinute);
    // The cost is shown only when the running cost rounds to at least 1 lira.
    measure.CostShown = measure.RunningCost >= 1;
}

}  // namespace

std::string CostSettingsModel::Caption() const
{
    return std::string(kCostSettingsCaption);
}

std::string& CostSettingsModel::Persons(std::size_t category)
{
    // category must be below kCostCategoryCount.
    return this->*FieldOf(FieldKind::Persons, category).Text;
}

std::string& CostSettingsModel::Lire(std::size_t category)
{
    return this->*FieldOf(FieldKind::Lire, category).Text;
}

std::string& CostSettingsModel::Euro(std::size_t category)
{
    return this->*FieldOf(FieldKind::Euro, category).Text;
}

const std::string& CostSettingsModel::Persons(std::size_t category) const
{
    return this->*FieldOf(FieldKind::Persons, category).Text;
}

const std::string& CostSettingsModel::Lire(std::size_t category) const
{
    return this->*FieldOf(FieldKind::Lire, category).Text;
}

// The other currency follows only a text that reads as a number; the totals follow every
// change, so that a cleared or mistyped cost never leaves totals that still count the old one.
bool CostSettingsModel::Type(std::string_view component, std::string_view text)
{
    const CostField* field = FindField(component);
    if (field == nullptr) {
        return false;
    }
    // The typed text is stored first, before the other currency follows it.
    this->*field->Text = text;
    if (field->Kind == FieldKind::Lire) {
        ShowEuroOfLire(*this, field->Category);
    } else if (field->Kind == FieldKind::Euro) {
        ShowLireOfEuro(*this, field->Category, text);
    }
    RecomputeTotals();
    return true;
}

void CostSettingsModel::Fill(const CostSettings& stored)
{
    for (std::size_t category = 0; category < kCostCategoryCount; ++category) {
        Persons(category) = stored.Categories[category].Persons;
        Lire(category) = stored.Categories[category].Cost;
    }
    // The totals depend only on persons and lire, so the euro fields can follow afterwards.
    RecomputeTotals();
    for (std::size_t category = 0; category < kCostCategoryCount; ++category) {
        ShowEuroOfLire(*this, category);
    }
}

void CostSettingsModel::RecomputeTotals()
{
    double total = 0;
    for (std::size_t category = 0; category < kCostCategoryCount; ++category) {
        // For example, 3 persons at 20000 plus 1 at 12000 totals 72000 lire an hour, which is 1200
        // lire a minute.
        total += PersonCount(Persons(category)) * HourlyCost(Lire(category));
    }
    const double perMinute = total / kMinutesPerHour;
    CostoCompL = FormatFixed(total, kTotalLireWidth, 0);
    CostoCompE = FormatFixed(total / LIRE_PER_EURO, kTotalEuroWidth, kTotalEuroDecimals);
    CostoMinutoL = FormatFixed(perMinute, kTotalLireWidth, 0);
    CostoMinutoE = FormatFixed(perMinute / LIRE_PER_EURO, 0, kTotalEuroDecimals);
}

void ApplyStoredCostSettings(const CostSettings& stored, CostSettingsModel& model,
                             ProductionMeasure& measure, CostsInUse& costs)
{
    // At start-up there is no length check and no save.
    model.Fill(stored);
    PutInUse(model, measure, costs);
}

bool EditCostSettings(Ui& ui, CostSettingsModel& model, ProductionMeasure& measure,
                      CostsInUse& costs, const std::filesystem::path& workingFolder,
                      const std::function<void()>& refreshTotals)
{
    bool stored = false;
    if (ui.RunModalView(model)) {
        if (const auto refusal = TooLongField(model)) {
            // When refused, nothing goes into use or to the file, but the model keeps the typed
            // texts.
            ui.ShowMessage(MessageKind::Error, *refusal);
        } else {
            PutInUse(model, measure, costs);
            SaveCostSettings(workingFolder, costs.Stored);
            stored = true;
        }
    }
    // This runs on cancel, refusal and save alike.
    if (refreshTotals) {
        refreshTotals();
    }
    return stored;
}

}  // namespace ortavel
