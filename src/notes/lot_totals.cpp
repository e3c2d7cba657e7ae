#include "notes/lot_totals.h"

#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "link/cvx40.h"
#include "operator/ui_port.h"
#include "supervision/production_display.h"
#include "supervision/supervision_state.h"
#include "supervision/test_screen_scope.h"
#include "supervision/unit_off.h"

namespace ortavel {

using namespace literals;

namespace {

constexpr int kColourClasses = 4;
// How long the unit is left alone around a counter reset: the work counters take longer.
constexpr std::chrono::milliseconds kAccountingSettle{346};
constexpr std::chrono::milliseconds kWorkSettle{1037};
// The cost measure restarts between two refreshes this far apart.
constexpr std::chrono::milliseconds kCostMeasureSettle{400};

int CounterValue(const std::string& text)
{
    return TryStrToInt(text).value_or(0);
}

}  // namespace

LotTotals::LotTotals(SupervisionState& state, const MachineConfig& config, ProductionTotals& totals,
                     ProductionMeasure& measure, Ui& ui, WallClock clock, SettleWait settle,
                     LotTotalsPorts& ports)
    : state_(state),
      config_(config),
      totals_(totals),
      measure_(measure),
      ui_(ui),
      clock_(std::move(clock)),
      settle_(std::move(settle)),
      ports_(ports)
{
}

double LotTotals::NowInMinutes() const
{
    return MinutesSinceEpoch(clock_());
}

void LotTotals::RefreshTotals()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    {
        const TestScreenScope exchange(state_, kOwnExchangeScreen);
        const int classes = config_.ColourEnabled ? kColourClasses : 1;
        totals_.TotalWeight = 0;
        totals_.TotalPieces = 0;
        for (int classIndex = 0; classIndex < classes; ++classIndex) {
            ReadClass(classIndex);
        }
    }

    const MeasureTexts texts =
        UpdateProductionMeasure(measure_, totals_.OverallWeight, NowInMinutes());
    productionText_ = texts.Production;
    ports_.ShowHourlyProduction(texts.Production);
    ports_.ShowCost(texts.CostShown ? texts.Cost : std::string());
}

// A class whose request fails keeps its previous counters on show but adds nothing to the
// totals of this refresh.
void LotTotals::ReadClass(int classIndex)
{
    if (link_ == nullptr || !link_->RequestTotals(classIndex)) {
        return;
    }
    const rcRichiestaTotali& reply = link_->Totals();
    auto& weights = totals_.CalibreWeights[static_cast<std::size_t>(classIndex)];
    for (std::size_t calibre = 0; calibre < weights.size(); ++calibre) {
        weights[calibre] = CounterValue(reply.CalibreValues[calibre]);
        totals_.TotalWeight += weights[calibre];
    }
    auto& pieces = totals_.ExitPieces[static_cast<std::size_t>(classIndex)];
    for (std::size_t exit = 0; exit < pieces.size(); ++exit) {
        pieces[exit] = CounterValue(reply.ExitValues[exit]);
        totals_.TotalPieces += pieces[exit];
    }
    totals_.OverallWeight = totals_.TotalWeight + totals_.BenchWaste + totals_.SelectionWaste;
    ports_.ShowProduction();
}

void LotTotals::ResetAccountingTotals()
{
    AskAndResetCounters(true);
}

void LotTotals::ResetWorkTotals()
{
    AskAndResetCounters(false);
}

void LotTotals::AskAndResetCounters(bool accounting)
{
    ui_.Beep();
    if (!ui_.Ask(MessageKind::Confirmation, "I totali verranno azzerati, vuoi continuare ?",
                 DefaultAnswer::No)) {
        return;
    }
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    ResetCounters(accounting);
}

void LotTotals::ResetAccountingCounters()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    ResetCounters(true);
}

void LotTotals::ResetCounters(bool accounting)
{
    const std::chrono::milliseconds settle = accounting ? kAccountingSettle : kWorkSettle;
    {
        const TestScreenScope exchange(state_, kOwnExchangeScreen);
        settle_(settle);
        if (link_ != nullptr) {
            if (accounting) {
                link_->ResetAccountingCounters();
            } else {
                link_->ResetWorkCounters();
            }
        }
        settle_(settle);
    }
    RefreshTotals();
    RestartAfterCounterReset(measure_, NowInMinutes());
}

// With the unit off the refreshes refuse twice, yet the measure still starts from now.
void LotTotals::RestartCostMeasure()
{
    RefreshTotals();
    RestartFromCurrentWeight(measure_, totals_.OverallWeight, NowInMinutes());
    settle_(kCostMeasureSettle);
    RefreshTotals();
}

}  // namespace ortavel
