/*
 * Runs the simulated machine's grading: Start schedules the first cup one interval ahead, and
 * RunUntil then passes every cup whose time has come, grading one fruit per weighing line into the
 * work and accounting counters. SetSpeed reschedules only while grading, and Stop drops the
 * scheduled cup. Grading reads the program memory and installation it is handed, and a speed of 0
 * leaves nothing scheduled.
 */
#include "control_unit/grading_model.h"

#include <cstddef>
#include <vector>

namespace ortavel::sim {
namespace {

constexpr int kLightestFruit = 40;
constexpr int kHeaviestFruit = 400;

// Calibre 0 goes to the last entry (index 12 with 12 calibres); calibre n goes to index n - 1.
std::size_t CalibreEntry(int calibre)
{
    return static_cast<std::size_t>(calibre == 0 ? kCalibreEntries - 1 : calibre - 1);
}

}  // namespace

void GradingModel::Start(SimulatorTime now)
{
    grading_ = true;
    ScheduleNextCup(now);
}

void GradingModel::Stop()
{
    grading_ = false;
    nextCup_.reset();
}

void GradingModel::SetSpeed(int tenths, SimulatorTime now)
{
    speedTenths_ = tenths;
    if (grading_) {
        ScheduleNextCup(now);
    }
}

void GradingModel::ScheduleNextCup(SimulatorTime now)
{
    // Speed 0 leaves no cup scheduled, so CupInterval is never asked for with a zero divisor.
    nextCup_ = speedTenths_ > 0 ? std::optional(now + CupInterval()) : std::nullopt;
}

std::chrono::nanoseconds GradingModel::CupInterval() const
{
    // Ten seconds over tenths of cups per second: 25 tenths (2.5 cups/s) gives 400 ms per cup.
    return std::chrono::nanoseconds{std::chrono::seconds{10}} / speedTenths_;
}

void GradingModel::RunUntil(SimulatorTime now, const ProgramMemory& programs,
                            const Installation& installation)
{
    // Each due time moves on from the previous one, not from now, so a late call grades every cup
    // it missed: at 400 ms per cup a 1 s gap passes two or three cups.
    while (nextCup_ && *nextCup_ <= now) {
        PassOneCup(programs, installation);
        *nextCup_ += CupInterval();
    }
}

void GradingModel::PassOneCup(const ProgramMemory& programs, const Installation& installation)
{
    for (int line = 0; line < installation.LineCount; ++line) {
        GradeOneFruit(programs);
    }
    ++cupsPassed_;
    // Wraps back to cup 1 after the last one: with 10 cups, cup 10 is followed by 10 % 10 + 1 = 1.
    cupNumber_ = cupNumber_ % installation.CupCount + 1;
}

void GradingModel::GradeOneFruit(const ProgramMemory& programs)
{
    // Two draws make the weights bunch in the middle of the range, as a real crop does.
    const int grams = random_.Between(kLightestFruit / 2, kHeaviestFruit / 2) +
                      random_.Between(kLightestFruit / 2, kHeaviestFruit / 2);
    const std::vector<int> classes = programs.UsedClasses();
    // With no classes in use, every fruit is counted in class 0.
    const int classIndex = classes.empty() ? 0
                                           : classes[static_cast<std::size_t>(random_.Between(
                                                 0, static_cast<int>(classes.size()) - 1))];
    const int workCalibre = programs.Calibre(ProgramKind::Work, classIndex, grams);
    const int accountingCalibre = programs.Calibre(ProgramKind::Accounting, classIndex, grams);
    auto& work = work_[static_cast<std::size_t>(classIndex)];
    auto& accounting = accounting_[static_cast<std::size_t>(classIndex)];
    work.CalibreGrams[CalibreEntry(workCalibre)] += grams;
    accounting.CalibreGrams[CalibreEntry(accountingCalibre)] += grams;

    const std::vector<int> exits = programs.Exits(workCalibre, classIndex);
    // A fruit whose calibre has no exit is still weighed into the grams but adds no pieces.
    if (exits.empty()) {
        return;
    }
    const int exit =
        exits[static_cast<std::size_t>(random_.Between(0, static_cast<int>(exits.size()) - 1))];
    // Exit numbers start at 1, so exit n is counted at index n - 1.
    ++work.ExitPieces[static_cast<std::size_t>(exit - 1)];
    ++accounting.ExitPieces[static_cast<std::size_t>(exit - 1)];
}

void GradingModel::SetAccountingGrams(int calibre, long long grams)
{
    // Calibres outside 1..kCalibreCount are ignored, and only class 0 is written; the entry for
    // unfitted fruit cannot be set here.
    if (calibre >= 1 && calibre <= kCalibreCount) {
        accounting_[0].CalibreGrams[static_cast<std::size_t>(calibre - 1)] = grams;
    }
}

}  // namespace ortavel::sim
