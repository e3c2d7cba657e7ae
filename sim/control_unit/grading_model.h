// The machine at work: cups pass at the speed the unit reports, each carrying one fruit per
// weighing line, of random weight and class; the programs grade it into a calibre and an exit,
// and two sets of counters (accounting and work) add up the grams per calibre and the pieces
// per exit of each class.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "control_unit/installation.h"
#include "control_unit/program_memory.h"
#include "control_unit/simulator_options.h"
#include "control_unit/simulator_random.h"

namespace ortavel::sim {

// Entries 1..12 are the calibres; entry 13 collects the fruit that fits no calibre.
constexpr int kCalibreEntries = kCalibreCount + 1;

struct ClassCounters {
    std::array<long long, kCalibreEntries> CalibreGrams{};
    std::array<long long, kExitCapacity> ExitPieces{};
};

using Counters = std::array<ClassCounters, kClassCount>;

class GradingModel {
public:
    // The fruit is drawn from a sequence of its own, so that asking for readings or running
    // tests does not change what is graded.
    explicit GradingModel(std::uint32_t seed) : random_(seed + 1) {}

    // Cups start passing now (the unit starts grading) or stop passing.
    void Start(SimulatorTime now);
    void Stop();
    // Speed in tenths of cups per second; 0 stops the cups.
    void SetSpeed(int tenths, SimulatorTime now);
    int SpeedTenths() const { return speedTenths_; }

    // Grades every cup that has passed up to now.
    void RunUntil(SimulatorTime now, const ProgramMemory& programs,
                  const Installation& installation);

    // 1..cup count: the cup now under the weighing cells.
    int CupNumber() const { return cupNumber_; }
    void ReturnToFirstCup() { cupNumber_ = 1; }
    // Cups graded since the unit was switched on.
    long long CupsPassed() const { return cupsPassed_; }

    const Counters& Accounting() const { return accounting_; }
    const Counters& Work() const { return work_; }
    void ResetAccounting() { accounting_ = Counters{}; }
    void ResetWork() { work_ = Counters{}; }
    // A resumed lot brings back the grams of a calibre of the base class.
    void SetAccountingGrams(int calibre, long long grams);

private:
    void PassOneCup(const ProgramMemory& programs, const Installation& installation);
    void GradeOneFruit(const ProgramMemory& programs);
    void ScheduleNextCup(SimulatorTime now);
    std::chrono::nanoseconds CupInterval() const;

    SimulatorRandom random_;
    bool grading_ = false;
    std::optional<SimulatorTime> nextCup_;
    int speedTenths_ = 0;
    int cupNumber_ = 1;
    long long cupsPassed_ = 0;
    Counters accounting_;
    Counters work_;
};

}  // namespace ortavel::sim
