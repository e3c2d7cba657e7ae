// The totals of the lot in progress: the control unit's counters read back per class, on
// "&Totali" or by themselves while the machine grades, the hourly production and the cost per
// kilogram, and the resets that start a lot. Every exchange runs with TestScreen at its own
// value, so the supervision loop keeps its polls off the line.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "link/unit_link_handle.h"
#include "notes/production_measure.h"
#include "platform/local_time.h"
#include "supervision/production_display.h"

namespace ortavel {

class Ui;
class cVX40;
struct MachineConfig;
struct PlatformSettings;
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
    LotTotals(SupervisionState& state, const MachineConfig& config,
              const PlatformSettings& platform, ProductionTotals& totals,
              ProductionMeasure& measure, Ui& ui, const UnitLinkHandle& link, WallClock clock,
              SettleWait settle, LotTotalsPorts& ports);

    // "&Totali": reads the counters of every class and shows them with the production measure.
    void RefreshTotals();
    // The totals kept up to date by themselves, every "aggiorna_totali" seconds: the loop calls
    // this between two polls while the unit grades, and each call reads one class at most. The
    // figures go on show, with the production measure, once every class of the round is in, so
    // that they never move class by class; a class that does not answer drops its round.
    void ReadNextClassWhenDue();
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
    // One class's counters as the unit last reported them.
    struct ClassCounters {
        std::array<int, kDisplayedCalibres> CalibreWeights{};
        std::array<int, kDisplayedExits> ExitPieces{};
    };
    // The automatic refresh in progress: when it began (minutes) and the classes read so far.
    struct Round {
        double StartedAt = 0;
        std::array<ClassCounters, kDisplayedClasses> Classes{};
        int ClassesRead = 0;
    };

    int ClassCount() const;
    std::optional<ClassCounters> ReadClass(int classIndex);
    void ShowRound(const Round& round);
    void ShowMeasure(double now);
    bool RefreshDue(double now) const;
    void AskAndResetCounters(bool accounting);
    void ResetCounters(bool accounting);
    double NowInMinutes() const;

    SupervisionState& state_;
    const MachineConfig& config_;
    const PlatformSettings& platform_;
    ProductionTotals& totals_;
    ProductionMeasure& measure_;
    Ui& ui_;
    const UnitLinkHandle& link_;
    WallClock clock_;
    SettleWait settle_;
    LotTotalsPorts& ports_;
    std::string productionText_;
    std::optional<Round> round_;
    // When the totals were last on show from a whole refresh, either kind; none yet at start.
    std::optional<double> lastRefresh_;
};

}  // namespace ortavel
