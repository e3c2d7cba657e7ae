/*
 * Keeps the production and cost measure in a ProductionMeasure that the caller owns.
 * UpdateProductionMeasure records each refresh's weight and time, taking the first weight as the
 * start while LotStartWeight is 0. It formats the production line and, when CostShown is set, the
 * cost line. It also stores the cost per kilogram that PrepareReportCostLines later turns into the
 * report lines. The restart functions move the start point of the measure, and WidestMeasureTexts
 * formats the same lines with all-nines figures.
 */
#include "notes/production_measure.h"

#include <algorithm>
#include <limits>

#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"

namespace ortavel {
namespace {

using namespace literals;

// A quintal is 100 kg.
constexpr double kGramsPerQuintal = 1e5;
constexpr double kMinutesPerHour = 60;
constexpr double kGramsPerKilogram = 1000;
constexpr std::size_t kProductionWidth = 4;
constexpr std::size_t kLabelCostWidth = 6;
constexpr std::size_t kReportEuroWidth = 10;
constexpr int kEuroDecimals = 3;

std::string ProductionLine(long long quintalsPerHour)
{
    return "Produzione oraria = " + RightAlignedNumber(quintalsPerHour, kProductionWidth) + " ql/h";
}

std::string CostLine(double lirePerKg, double euroPerKg)
{
    return "Costo/Kg = L."_cp + FormatFixed(lirePerKg, kLabelCostWidth, 0) + " ( €"_cp +
           FormatFixed(euroPerKg, kLabelCostWidth, kEuroDecimals) + ")";
}

// The largest figure a field of that many characters holds with its decimals.
double Largest(std::size_t width, int decimals)
{
    // The digit count is the width less the decimals and their point. Width 6 with 3 decimals
    // leaves 2 digits, giving 99, and width 6 with no decimals gives 999999.
    const std::size_t digits = width - (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
    double largest = 0;
    for (std::size_t digit = 0; digit < digits; ++digit) {
        largest = largest * 10 + 9;
    }
    return largest;
}

std::string ProductionText(const ProductionMeasure& measure)
{
    return ProductionLine(RoundHalfEven(QuintalsPerHour(measure)));
}

// The cost accrued since the start, spread over the kilograms gained. With nothing gained the
// cost per kilogram is nothing, so the report never shows a figure left from an earlier lot.
std::string CostText(ProductionMeasure& measure)
{
    // RunningCost is replaced on every refresh by the minutes since the start times the cost per
    // minute.
    measure.RunningCost =
        RoundToLire((measure.CurrentTime - measure.LotStartTime) * measure.CostPerMinute);
    // With no gain, or a lower weight than at the start, the stored costs are zeroed and the fixed
    // zero text is shown.
    if (measure.LotStartWeight >= measure.CurrentWeight) {
        measure.CostPerKgLire = 0;
        measure.CostPerKgEuro = 0;
        return "Costo/Kg = L.0 ( €0.000)"_cp;
    }
    // The subtraction is done in long long, so it cannot overflow int. For example, a gain of
    // 500000 g is 500 kg, and a running cost of 100000 lire then gives 200 lire per kilogram.
    const double kilograms = static_cast<double>(static_cast<long long>(measure.CurrentWeight) -
                                                 measure.LotStartWeight) /
                             kGramsPerKilogram;
    measure.CostPerKgLire = measure.RunningCost / kilograms;
    measure.CostPerKgEuro = measure.RunningCost / kilograms / LIRE_PER_EURO;
    return CostLine(measure.CostPerKgLire, measure.CostPerKgEuro);
}

}  // namespace

double QuintalsPerHour(const ProductionMeasure& measure)
{
    const double minutes = measure.CurrentTime - measure.LotStartTime;
    const long long gain = static_cast<long long>(measure.CurrentWeight) - measure.LotStartWeight;
    if (minutes <= 0 || gain <= 0) {
        return 0;
    }
    // For example, a gain of 1000000 g in 30 minutes gives 1000000 / 0.5 / 100000 = 20 quintals
    // per hour.
    return static_cast<double>(gain) / (minutes / kMinutesPerHour) / kGramsPerQuintal;
}

int RoundToLire(double lire)
{
    constexpr auto kLowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto kHighest = static_cast<double>(std::numeric_limits<int>::max());
    // Clamping before the cast matters: converting a double outside int's range to int is
    // undefined behaviour.
    return static_cast<int>(RoundHalfEven(std::clamp(lire, kLowest, kHighest)));
}

MeasureTexts WidestMeasureTexts()
{
    MeasureTexts texts;
    texts.Production = ProductionLine(static_cast<long long>(Largest(kProductionWidth, 0)));
    texts.CostShown = true;
    texts.Cost = CostLine(Largest(kLabelCostWidth, 0), Largest(kLabelCostWidth, kEuroDecimals));
    return texts;
}

MeasureTexts UpdateProductionMeasure(ProductionMeasure& measure, int overallWeight, double now)
{
    // 0 marks a measure with no start yet, so this refresh's weight becomes the start.
    if (measure.LotStartWeight == 0) {
        measure.LotStartWeight = overallWeight;
    }
    measure.CurrentWeight = overallWeight;
    measure.CurrentTime = now;

    MeasureTexts texts;
    texts.Production = ProductionText(measure);
    texts.CostShown = measure.CostShown;
    // When the line is off, the stored costs are zeroed, so PrepareReportCostLines returns nullopt
    // for this lot.
    if (measure.CostShown) {
        texts.Cost = CostText(measure);
    } else {
        // The cost line is off: no cost per kilogram is measured for this lot.
        measure.CostPerKgLire = 0;
        measure.CostPerKgEuro = 0;
    }
    return texts;
}

void RestartAfterCounterReset(ProductionMeasure& measure, double now)
{
    measure.LotStartTime = now;
    // 1 rather than 0, so the sentinel check in UpdateProductionMeasure does not take the next
    // weight as the start.
    measure.LotStartWeight = 1;
}

void RestartFromCurrentWeight(ProductionMeasure& measure, int overallWeight, double now)
{
    measure.LotStartWeight = overallWeight;
    measure.LotStartTime = now;
}

std::optional<ReportCostLines> PrepareReportCostLines(const ProductionMeasure& measure,
                                                      const std::string& productionText)
{
    // The negated comparison also rejects zero, negative and NaN costs.
    if (!(measure.CostPerKgLire > 0)) {
        return std::nullopt;
    }
    return ReportCostLines{
        "Costo al Kg. ",
        "L. " + FormatFixed(measure.CostPerKgLire, kLabelCostWidth, 0),
        "€. "_cp + FormatFixed(measure.CostPerKgEuro, kReportEuroWidth, kEuroDecimals),
        productionText,
    };
}

}  // namespace ortavel
