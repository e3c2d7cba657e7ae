#include "notes/lot_totals.h"

#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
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
constexpr double kSecondsPerMinute = 60;
// An automatic refresh reads one class between two polls, a few seconds for them all; one
// left unfinished longer than this would mix counters of different moments.
constexpr double kRoundLifetimeMinutes = 1;

int CounterValue(const std::string& text)
{
    return TryStrToInt(text).value_or(0);
}

}  // namespace

LotTotals::LotTotals(SupervisionState& state, const MachineConfig& config,
                     const PlatformSettings& platform, ProductionTotals& totals,
                     ProductionMeasure& measure, Ui& ui, const UnitLinkHandle& link,
                     WallClock clock, SettleWait settle, LotTotalsPorts& ports)
    : state_(state),
      config_(config),
      platform_(platform),
      totals_(totals),
      measure_(measure),
      ui_(ui),
      link_(link),
      clock_(std::move(clock)),
      settle_(std::move(settle)),
      ports_(ports)
{
}

double LotTotals::NowInMinutes() const
{
    return MinutesSinceEpoch(clock_());
}

int LotTotals::ClassCount() const
{
    return config_.ColourEnabled ? kColourClasses : 1;
}

// A round begun before this refresh would show counters older than these: it starts over.
void LotTotals::RefreshTotals()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    round_.reset();
    {
        const TestScreenScope exchange(state_.Tests, kOwnExchangeScreen);
        totals_.TotalWeight = 0;
        totals_.TotalPieces = 0;
        for (int classIndex = 0; classIndex < ClassCount(); ++classIndex) {
            // A class whose request fails keeps its previous counters on show but adds nothing
            // to the totals of this refresh.
            const std::optional<ClassCounters> read = ReadClass(classIndex);
            if (!read) {
                continue;
            }
            const auto index = static_cast<std::size_t>(classIndex);
            totals_.CalibreWeights[index] = read->CalibreWeights;
            totals_.ExitPieces[index] = read->ExitPieces;
            for (const int weight : read->CalibreWeights) {
                totals_.TotalWeight += weight;
            }
            for (const int pieces : read->ExitPieces) {
                totals_.TotalPieces += pieces;
            }
            totals_.OverallWeight =
                totals_.TotalWeight + totals_.BenchWaste + totals_.SelectionWaste;
            ports_.ShowProduction();
        }
    }
    ShowMeasure(NowInMinutes());
}

void LotTotals::ReadNextClassWhenDue()
{
    if (platform_.TotalsRefreshSeconds <= 0 || link_ == nullptr) {
        return;
    }
    const double now = NowInMinutes();
    // A round left halfway for long (the unit stopped grading, a download or a test came
    // between) starts over rather than be finished with much younger counters.
    if (round_ && (now < round_->StartedAt || now - round_->StartedAt > kRoundLifetimeMinutes)) {
        round_.reset();
    }
    if (!round_) {
        if (!RefreshDue(now)) {
            return;
        }
        round_ = Round{.StartedAt = now};
    }
    std::optional<ClassCounters> read;
    {
        const TestScreenScope exchange(state_.Tests, kOwnExchangeScreen);
        read = ReadClass(round_->ClassesRead);
    }
    if (!read) {
        // The next round waits its interval: a unit that does not answer is not asked again at
        // once.
        round_.reset();
        lastRefresh_ = now;
        return;
    }
    round_->Classes[static_cast<std::size_t>(round_->ClassesRead)] = *read;
    if (++round_->ClassesRead == ClassCount()) {
        const Round round = *round_;
        round_.reset();
        ShowRound(round);
    }
}

// Due an interval after the last whole refresh, and at once when the clock was put back.
bool LotTotals::RefreshDue(double now) const
{
    return !lastRefresh_ || now < *lastRefresh_ ||
           now - *lastRefresh_ >= platform_.TotalsRefreshSeconds / kSecondsPerMinute;
}

// The classes all go on show together, as one refresh of "&Totali" would leave them.
void LotTotals::ShowRound(const Round& round)
{
    totals_.TotalWeight = 0;
    totals_.TotalPieces = 0;
    for (int classIndex = 0; classIndex < round.ClassesRead; ++classIndex) {
        const auto index = static_cast<std::size_t>(classIndex);
        const ClassCounters& read = round.Classes[index];
        totals_.CalibreWeights[index] = read.CalibreWeights;
        totals_.ExitPieces[index] = read.ExitPieces;
        for (const int weight : read.CalibreWeights) {
            totals_.TotalWeight += weight;
        }
        for (const int pieces : read.ExitPieces) {
            totals_.TotalPieces += pieces;
        }
    }
    totals_.OverallWeight = totals_.TotalWeight + totals_.BenchWaste + totals_.SelectionWaste;
    ports_.ShowProduction();
    ShowMeasure(NowInMinutes());
}

// The hourly production and the cost follow each whole refresh, "&Totali" or automatic alike.
void LotTotals::ShowMeasure(double now)
{
    const MeasureTexts texts = UpdateProductionMeasure(measure_, totals_.OverallWeight, now);
    productionText_ = texts.Production;
    ports_.ShowHourlyProduction(texts.Production);
    ports_.ShowCost(texts.CostShown ? texts.Cost : std::string());
    lastRefresh_ = now;
}

std::optional<LotTotals::ClassCounters> LotTotals::ReadClass(int classIndex)
{
    if (link_ == nullptr || !link_->RequestTotals(classIndex)) {
        return std::nullopt;
    }
    const rcRichiestaTotali& reply = link_->Totals();
    ClassCounters read;
    for (std::size_t calibre = 0; calibre < read.CalibreWeights.size(); ++calibre) {
        read.CalibreWeights[calibre] = CounterValue(reply.CalibreValues[calibre]);
    }
    for (std::size_t exit = 0; exit < read.ExitPieces.size(); ++exit) {
        read.ExitPieces[exit] = CounterValue(reply.ExitValues[exit]);
    }
    return read;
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
        const TestScreenScope exchange(state_.Tests, kOwnExchangeScreen);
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
