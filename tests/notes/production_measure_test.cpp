/*
 * Checks how a production measure turns the weight gained since a lot started and the minutes gone
 * by into an hourly production text and cost-per-kilogram texts. Weights are in grams and times in
 * minutes, so a gain of 1,500,000 g over 30 minutes reads as 30 quintals an hour. Each test builds
 * a measure with MeasureFrom, calls UpdateProductionMeasure with an overall weight and a time, and
 * checks the returned texts and the fields left in the measure. The restart functions move the
 * starting point between updates.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "notes/production_measure.h"

namespace ortavel {
namespace {

using namespace literals;

constexpr double kStart = 60000;  // minutes, any moment will do

// The running cost starts at one minute's cost rounded to lire, and the cost line is shown only if
// that comes to at least one lira.
ProductionMeasure MeasureFrom(int startWeight, double costPerMinute = 0)
{
    ProductionMeasure measure;
    measure.LotStartWeight = startWeight;
    measure.LotStartTime = kStart;
    measure.CostPerMinute = costPerMinute;
    measure.RunningCost = RoundToLire(costPerMinute);
    measure.CostShown = measure.RunningCost >= 1;
    return measure;
}

TEST(ProductionMeasureTest, HourlyProductionInQuintals)
{
    struct Case {
        int StartWeight;
        int OverallWeight;
        double Minutes;
        const char* Text;
    };
    // Each case gives the start weight, the overall weight now, the minutes since the start and
    // the expected text; 100000 g is one quintal.
    const Case cases[] = {
        {1, 1500001, 30, "Produzione oraria =   30 ql/h"},   // 1500 kg in half an hour
        {1, 1, 30, "Produzione oraria =    0 ql/h"},         // nothing gained
        {1000, 500, 30, "Produzione oraria =    0 ql/h"},    // counters went back
        {1, 1500001, 0, "Produzione oraria =    0 ql/h"},    // no time gone by
        {1, 1500001, -5, "Produzione oraria =    0 ql/h"},   // clock went back
        {1, 25000001, 10, "Produzione oraria = 1500 ql/h"},  // fills the field
        {1, 1250001, 60, "Produzione oraria =   12 ql/h"},   // 12.5 rounds to even
        {1, 1350001, 60, "Produzione oraria =   14 ql/h"},   // 13.5 rounds to even
    };
    for (const Case& test : cases) {
        ProductionMeasure measure = MeasureFrom(test.StartWeight);
        const MeasureTexts texts =
            UpdateProductionMeasure(measure, test.OverallWeight, kStart + test.Minutes);
        EXPECT_EQ(texts.Production, test.Text) << test.OverallWeight << " " << test.Minutes;
        EXPECT_EQ(measure.CurrentWeight, test.OverallWeight);
        EXPECT_EQ(measure.CurrentTime, kStart + test.Minutes);
    }
}

TEST(ProductionMeasureTest, StartWeightZeroIsTakenFromTheRefreshButOneGramIsKept)
{
    ProductionMeasure measure = MeasureFrom(0);
    // With a start weight of 0, the first refresh takes the overall weight as the lot's start.
    UpdateProductionMeasure(measure, 700000, kStart + 10);
    EXPECT_EQ(measure.LotStartWeight, 700000);

    RestartAfterCounterReset(measure, kStart + 20);
    // After a counter reset the start is 1 g rather than 0, so later refreshes do not take their
    // weight as the start.
    EXPECT_EQ(measure.LotStartWeight, 1);
    EXPECT_EQ(measure.LotStartTime, kStart + 20);
    UpdateProductionMeasure(measure, 500001, kStart + 50);
    EXPECT_EQ(measure.LotStartWeight, 1);

    RestartFromCurrentWeight(measure, 500001, kStart + 60);
    EXPECT_EQ(measure.LotStartWeight, 500001);
    EXPECT_EQ(measure.LotStartTime, kStart + 60);
}

TEST(ProductionMeasureTest, CostPerKilogramFromTheCostAccruedSinceTheStart)
{
    ProductionMeasure measure = MeasureFrom(1, 1000);
    // 1000 lire a minute for 60 minutes accrues 60000 lire; the 2,000,000 g gained is 2000 kg, so
    // the cost is 30 lire a kilogram.
    const MeasureTexts texts = UpdateProductionMeasure(measure, 2000001, kStart + 60);
    EXPECT_EQ(measure.RunningCost, 60000);
    EXPECT_DOUBLE_EQ(measure.CostPerKgLire, 30);
    EXPECT_DOUBLE_EQ(measure.CostPerKgEuro, 30 / LIRE_PER_EURO);
    EXPECT_TRUE(texts.CostShown);
    EXPECT_EQ(texts.Cost, "Costo/Kg = L.    30 ( € 0.015)"_cp);
    // The expected text is in the code page, where the euro sign is a single byte at index 22.
    EXPECT_EQ(texts.Cost[22], '\x80');
}

TEST(ProductionMeasureTest, NoWeightGainedShowsZeroCostAndForgetsTheLastFigure)
{
    ProductionMeasure measure = MeasureFrom(1, 1000);
    UpdateProductionMeasure(measure, 2000001, kStart + 60);
    ASSERT_GT(measure.CostPerKgLire, 0);

    RestartAfterCounterReset(measure, kStart + 60);
    // The reset restarted the clock at kStart + 60, so ten minutes at 1000 lire accrue 10000 lire;
    // with no gram gained the cost text loses its padding and the report lines are withheld.
    const MeasureTexts texts = UpdateProductionMeasure(measure, 1, kStart + 70);
    EXPECT_EQ(texts.Cost, "Costo/Kg = L.0 ( €0.000)"_cp);
    EXPECT_EQ(measure.RunningCost, 10000);
    EXPECT_EQ(measure.CostPerKgLire, 0);
    EXPECT_FALSE(PrepareReportCostLines(measure, texts.Production).has_value());
}

TEST(ProductionMeasureTest, CostLineOffWhenTheCostsAreNothing)
{
    ProductionMeasure measure = MeasureFrom(1, 0);
    measure.CostPerKgLire = 30;  // left from before the costs were cleared
    const MeasureTexts texts = UpdateProductionMeasure(measure, 2000001, kStart + 60);
    // With no cost per minute the line is hidden and the leftover figure is cleared.
    EXPECT_FALSE(texts.CostShown);
    EXPECT_EQ(texts.Cost, "");
    EXPECT_EQ(measure.RunningCost, 0);
    EXPECT_EQ(measure.CostPerKgLire, 0);
}

// A refresh a moment after the start accrues less than a lira; the next one must still
// measure the cost.
TEST(ProductionMeasureTest, AccruedCostRoundingToNothingKeepsTheCostLineOn)
{
    ProductionMeasure measure = MeasureFrom(1, 50);
    // 0.005 minutes at 50 lire accrues 0.25 lire, which rounds to 0, yet the line stays shown.
    const MeasureTexts first = UpdateProductionMeasure(measure, 1, kStart + 0.005);
    EXPECT_EQ(measure.RunningCost, 0);
    EXPECT_TRUE(first.CostShown);

    const MeasureTexts later = UpdateProductionMeasure(measure, 100001, kStart + 60);
    // An hour at 50 lire is 3000 lire over 100 kg gained, again 30 lire a kilogram.
    EXPECT_EQ(measure.RunningCost, 3000);
    EXPECT_EQ(later.Cost, "Costo/Kg = L.    30 ( € 0.015)"_cp);
}

TEST(ProductionMeasureTest, ReportCostLines)
{
    ProductionMeasure measure = MeasureFrom(1, 1000);
    const MeasureTexts texts = UpdateProductionMeasure(measure, 2000001, kStart + 60);
    // The report lines reuse the production text passed in: 2,000,000 g in an hour is 20 quintals.
    const auto lines = PrepareReportCostLines(measure, texts.Production);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->Caption, "Costo al Kg. ");
    EXPECT_EQ(lines->Lire, "L.     30");
    EXPECT_EQ(lines->Euro, "\x80.      0.015");
    EXPECT_EQ(lines->Production, "Produzione oraria =   20 ql/h");
}

}  // namespace
}  // namespace ortavel
