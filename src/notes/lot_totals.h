// The totals of the lot in progress: the control unit's counters read back per class, the
// hourly production and the cost per kilogram, and the resets that start a lot. Every exchange
// runs with TestScreen at its own value, so the supervision loop keeps its polls off the line.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "notes/production_measure.h"
#include "platform/local_time.h"

namespace ortavel {

class Ui;
class cVX40;
struct MachineConfig;
struct ProductionTotals;
struct SupervisionState;

// The views the totals reach.
class LotTotalsPorts {
public:
    // The production display shows the totals anew.
    virtual void ShowProduction() = 0;
    // The "Production" and "Costo" labels of both production views.
    virtual void ShowHourlyProduction(const std::string& text) = 0;
    virtual void ShowCost(const std::string& text) = 0;

protected:
    ~LotTotalsPorts() = default;
};

// How the program lets the unit settle around a counter reset; the window does not take input
// meanwhile, as the operator expects of a reset.
using SettleWait = std::function<void(std::chrono::milliseconds)>;

class LotTotals {
public:
    LotTotals(SupervisionState& state, const MachineConfig& config, ProductionTotals& totals,
              ProductionMeasure& measure, Ui& ui, WallClock clock, SettleWait settle,
              LotTotalsPorts& ports);

    // The link to the unit; null when the installation has none.
    void SetLink(cVX40* link) { link_ = link; }
    cVX40* Link() const { return link_; }

    // "&Totali": reads the counters of every class and shows them with the production measure.
    void RefreshTotals();
    // "&Azzeramento Contabile" and "A&zzeramento Lavoro", each after the operator's yes.
    void ResetAccountingTotals();
    void ResetWorkTotals();
    // The accounting reset without the question, as the end of a lot runs it.
    void ResetAccountingCounters();
    // "C&osti" of "&Lavorazione": the measure starts again from the present weight and time.
    void RestartCostMeasure();

    // The hourly production text of the last refresh.
    const std::string& ProductionText() const { return productionText_; }

private:
    void ReadClass(int classIndex);
    void AskAndResetCounters(bool accounting);
    void ResetCounters(bool accounting);
    double NowInMinutes() const;

    SupervisionState& state_;
    const MachineConfig& config_;
    ProductionTotals& totals_;
    ProductionMeasure& measure_;
    Ui& ui_;
    WallClock clock_;
    SettleWait settle_;
    cVX40* link_ = nullptr;
    LotTotalsPorts& ports_;
    std::string productionText_;
};

}  // namespace ortavel
