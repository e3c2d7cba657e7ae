/*
 * Builds a few weeks of closed lots so the lot history has something to show, drawn by a small
 * seeded generator so that a given day always yields the same lots. DemoLotHistory walks the days
 * before today from oldest to newest and skips Sundays. Each day gets its own generator, seeded
 * from the day's start, and three to six lots are laid back to back from six o'clock. MakeLot
 * turns further draws into one ClosedLot: producer, closing kind, duration, a calibre spread
 * around a middle calibre, piece counts and waste. A running sequence gives note numbers from 201
 * upward in closing order.
 */
#include "demo_data/demo_lots.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "demo_data/demo_programs.h"

namespace ortavel::sim {
namespace {

constexpr int kDays = 28;
constexpr int kSunday = 0;
constexpr int kFirstHour = 6;
// No lot starts after this hour, so that every lot ends on its own day.
constexpr int kLastStartHour = 19;

struct Producer {
    std::string_view Code;
    std::string_view Name;
};

constexpr std::array<Producer, 6> kProducers{{
    {"0009", "F.LLI RIGHI S.S."},
    {"0014", "AZ. AGR. FERRARI L."},
    {"0022", "SOC. AGR. LE QUERCE"},
    {"0031", "AGRUMI ETNA S.R.L."},
    {"0040", "AZ. AGR. MONTANARI"},
    {"0052", "COOP. VAL DI NON"},
}};

// A small generator of our own: the demo's lots must come out the same on every machine.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    int Between(int low, int high)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high bits of the 64-bit state are reduced into the range, with both ends included:
        // Between(3, 6) has a span of 4 and returns 3, 4, 5 or 6.
        return low + static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

// Sunday is 0.
int WeekDay(double minutes)
{
    // 30/12/1899 was a Saturday.
    return static_cast<int>((static_cast<long long>(minutes / 1440.0) + 6) % 7);
}

ClosedLot MakeLot(Draws& draws, const DemoProgram& program, double start, double hours,
                  int sequence)
{
    // Each call to Between advances the shared state, so the order of draws here and in
    // DemoLotHistory fixes every lot that follows on the same day; reordering them changes the
    // whole history.
    const Producer& producer = kProducers[static_cast<std::size_t>(draws.Between(0, 5))];
    ClosedLot lot;
    lot.StartedAt = SortableDateTime(DateTimeFromMinutes(start));
    lot.ClosedAt = SortableDateTime(DateTimeFromMinutes(start + hours * 60.0));
    // One draw in three closes by operator; only countdown closings get a bin code, from C100000
    // to C189999.
    lot.Closing = draws.Between(0, 2) == 0 ? LotClosingKind::ByOperator
                                           : LotClosingKind::ByCountdown;
    lot.NoteNumber = std::to_string(200 + sequence);
    lot.ProducerCode = std::string(producer.Code);
    lot.ProducerName = std::string(producer.Name);
    lot.BinCode = lot.Closing == LotClosingKind::ByCountdown
                      ? "C" + std::to_string(100000 + draws.Between(0, 89999))
                      : std::string();
    lot.WorkProgram = program.Number;
    lot.WorkProgramName = Cp1252ToUtf8(program.Program.Name);
    lot.AccountingProgram = program.Number;
    lot.AccountingProgramName = lot.WorkProgramName;
    // The calibres of a lot gather around a middle one, as fruit of one orchard does.
    const int middle = draws.Between(3, 7);
    const double quintalsPerHour = draws.Between(35, 60);
    // A quintal is 100 kg, or 100000 g: 40 quintals an hour over 2 hours gives 8000000 g to spread
    // over the calibres.
    const double grams = quintalsPerHour * hours * 100000.0;
    double shares = 0;
    std::array<double, kLotCalibres> share{};
    // Only the first eight calibres get a weight, and any calibre past the eighth keeps the zero
    // share the array starts with, so it gets no grams.
    for (int calibre = 0; calibre < 8; ++calibre) {
        const double distance = calibre - middle;
        // With the middle calibre at 5, calibre 5 weighs 1, calibres 4 and 6 weigh about 0.72 and
        // calibres 3 and 7 about 0.26, before dividing by the sum.
        share[static_cast<std::size_t>(calibre)] = std::exp(-distance * distance / 3.0);
        shares += share[static_cast<std::size_t>(calibre)];
    }
    for (std::size_t calibre = 0; calibre < kLotCalibres; ++calibre) {
        // Truncating each calibre to whole grams can leave TotalGrams a few grams below the drawn
        // total.
        const auto calibreGrams = static_cast<long long>(grams * share[calibre] / shares);
        lot.CalibreGrams[0][calibre] = calibreGrams;
        lot.TotalGrams += calibreGrams;
        if (calibre < 8) {
            // A piece is taken to weigh 100 g in calibre 0 plus 30 g per calibre: in calibre 3 it
            // weighs 190 g.
            const long long pieces = calibreGrams / (100 + 30 * static_cast<long long>(calibre));
            lot.ExitPieces[0][calibre] = pieces;
            lot.TotalPieces += pieces;
        }
    }
    // Per mille of the total, so bench waste is 1.0 to 3.0 % and selection waste is 0.5 to 2.0 %.
    lot.BenchWasteGrams = lot.TotalGrams * draws.Between(10, 30) / 1000;
    lot.SelectionWasteGrams = lot.TotalGrams * draws.Between(5, 20) / 1000;
    lot.HourlyQuintals = quintalsPerHour;
    // The cost draw happens only when the first draw is 1, so about half the lots carry no cost.
    lot.CostPerKgLire = draws.Between(0, 1) == 0 ? 0.0 : draws.Between(40, 90);
    return lot;
}

}  // namespace

std::vector<ClosedLot> DemoLotHistory(const LocalDateTime& today)
{
    const std::vector<DemoProgram> programs = DemoPrograms();
    const double midnight = MinutesSinceEpoch({today.year, today.month, today.day, 0, 0, 0});
    std::vector<ClosedLot> lots;
    int sequence = 0;
    // Oldest day first, so the lots come out in closing order and the sequence rises with time.
    for (int day = kDays; day >= 1; --day) {
        const double dayStart = midnight - day * 1440.0;
        if (WeekDay(dayStart) == kSunday) {
            continue;
        }
        // The seed depends only on the day's start, so the same day gives the same lots whatever
        // today is; only the note numbers shift with the days before it.
        Draws draws(static_cast<std::uint64_t>(dayStart));
        double start = dayStart + kFirstHour * 60.0 + draws.Between(0, 45);
        const int lotsOfDay = draws.Between(3, 6);
        // Lots stop once a start would pass kLastStartHour, even if fewer than the drawn count
        // were made.
        for (int each = 0; each < lotsOfDay && start < dayStart + kLastStartHour * 60.0; ++each) {
            const DemoProgram& program =
                programs[static_cast<std::size_t>(draws.Between(0, static_cast<int>(programs.size()) - 1))];
            const double hours = draws.Between(60, 170) / 60.0;
            lots.push_back(MakeLot(draws, program, start, hours, ++sequence));
            // A gap of 10 to 40 minutes separates one lot's end from the next lot's start.
            start += hours * 60.0 + draws.Between(10, 40);
        }
    }
    return lots;
}

}  // namespace ortavel::sim
