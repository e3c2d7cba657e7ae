// The production and cost measure of the lot in progress: from the weight gained since the
// measure started and the minutes gone by, the hourly production in quintals and the labour
// cost per kilogram, as the production views and the end-of-lot report show them.
#pragma once

#include <optional>
#include <string>

namespace ortavel {

// Money is kept in lire; euro amounts are derived with this rate and never stored.
constexpr double LIRE_PER_EURO = 1936.27;

// Weights in grams, times in minutes since the epoch of the stored dates, money in lire.
struct ProductionMeasure {
    // 0 means that the next refresh takes its overall weight as the start.
    int LotStartWeight = 0;
    double LotStartTime = 0;
    int CurrentWeight = 0;
    double CurrentTime = 0;
    double CostPerMinute = 0;
    // The cost per minute, rounded, when the costs are applied; each refresh then replaces it
    // by the cost accrued since the start of the measure.
    int RunningCost = 0;
    // Whether the cost line is shown: decided when the costs are applied (a cost per minute of
    // at least one lira), so that a refresh whose accrued cost rounds to nothing, such as one
    // right after a reset, does not switch the line off for good.
    bool CostShown = false;
    double CostPerKgLire = 0;
    double CostPerKgEuro = 0;
};

// The weight gained since the measure started, per hour, in quintals; 0 before any gain.
double QuintalsPerHour(const ProductionMeasure& measure);

// Rounded to whole lire (halves to even) and kept within the 32 bits a cost is held in.
int RoundToLire(double lire);

// What one refresh shows: the "Produzione oraria" text always, the "Costo/Kg" text only while
// the cost line is on (otherwise the caller empties the label).
struct MeasureTexts {
    std::string Production;
    bool CostShown = false;
    std::string Cost;
};

// Takes the overall weight of a refresh made at now (minutes) into the measure and returns the
// texts of the production views.
MeasureTexts UpdateProductionMeasure(ProductionMeasure& measure, int overallWeight, double now);

// The widest texts a refresh can show, by the same rules, so that the views keep room for them.
MeasureTexts WidestMeasureTexts();

// A lot starts over from the counters just zeroed: one gram, not 0, so that the next refresh
// does not take its own weight as the start.
void RestartAfterCounterReset(ProductionMeasure& measure, double now);

// The measure moves to the present without touching the counters.
void RestartFromCurrentWeight(ProductionMeasure& measure, int overallWeight, double now);

// The cost lines of the end-of-lot report.
struct ReportCostLines {
    std::string Caption;     // "Costo al Kg. "
    std::string Lire;        // "L. " and the cost in a field of 6
    std::string Euro;        // "€. " and the cost with 3 decimals in a field of 10
    std::string Production;  // the production text the first view shows
};

// The report's cost lines; nullopt when no cost per kilogram was measured.
std::optional<ReportCostLines> PrepareReportCostLines(const ProductionMeasure& measure,
                                                      const std::string& productionText);

}  // namespace ortavel
