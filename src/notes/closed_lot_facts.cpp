/*
 * Copies a closing lot's header, programs, counters and measure into the ClosedLot row the lot
 * database stores. Texts go from Windows-1252 to UTF-8, and times become sortable text. Weight
 * counters are scaled from the unit's counts to grams, while piece counters are copied as they
 * are. The per-class tables are summed into the lot's total grams and total pieces.
 */
#include "notes/closed_lot_facts.h"

#include <cstddef>

#include "base/text.h"
#include "supervision/production_display.h"

namespace ortavel {

namespace {

LotClosingKind KindOf(LotEnd end)
{
    switch (end) {
    case LotEnd::ByCountdown:
        return LotClosingKind::ByCountdown;
    case LotEnd::AtExit:
        return LotClosingKind::AtExit;
    case LotEnd::ByOperator:
        break;
    }
    // ByOperator, and any value the switch does not list, ends up here.
    return LotClosingKind::ByOperator;
}

}  // namespace

ClosedLot MakeClosedLot(const LotFacts& facts)
{
    // A multiplier below 2 means the counters are already grams. With 10, a counter of 37 becomes
    // 370 g.
    const long long grams = facts.WeightMultiplier >= 2 ? facts.WeightMultiplier : 1;
    ClosedLot lot;
    // A start time of 0 or less means no start was recorded, and StartedAt keeps its default.
    if (facts.Measure.LotStartTime > 0) {
        lot.StartedAt = SortableDateTime(DateTimeFromMinutes(facts.Measure.LotStartTime));
    }
    lot.ClosedAt = SortableDateTime(facts.ClosedAt);
    lot.Closing = KindOf(facts.End);
    lot.NoteRecord = facts.NoteRecord;
    lot.NoteNumber = Cp1252ToUtf8(facts.Header.Number);
    lot.ProducerCode = Cp1252ToUtf8(facts.Header.Code);
    lot.ProducerName = Cp1252ToUtf8(facts.Header.Description);
    lot.Remark = Cp1252ToUtf8(facts.Header.Note);
    lot.BinCode = Cp1252ToUtf8(facts.BinCode);
    lot.WorkProgram = facts.WorkProgram;
    lot.WorkProgramName = Cp1252ToUtf8(facts.WorkProgramName);
    lot.AccountingProgram = facts.AccountingProgram;
    lot.AccountingProgramName = Cp1252ToUtf8(facts.AccountingProgramName);
    for (std::size_t klass = 0; klass < kLotClasses; ++klass) {
        for (std::size_t calibre = 0; calibre < kLotCalibres; ++calibre) {
            // TotalGrams adds every class and calibre after scaling; TotalPieces adds every class
            // and exit.
            lot.CalibreGrams[klass][calibre] = facts.Totals.CalibreWeights[klass][calibre] * grams;
            lot.TotalGrams += lot.CalibreGrams[klass][calibre];
        }
        for (std::size_t exit = 0; exit < kLotExits; ++exit) {
            lot.ExitPieces[klass][exit] = facts.Totals.ExitPieces[klass][exit];
            lot.TotalPieces += lot.ExitPieces[klass][exit];
        }
    }
    // Both waste counters use the same gram scaling as the calibres.
    lot.BenchWasteGrams = facts.Totals.BenchWaste * grams;
    lot.SelectionWasteGrams = facts.Totals.SelectionWaste * grams;
    lot.HourlyQuintals = QuintalsPerHour(facts.Measure);
    lot.CostPerKgLire = facts.Measure.CostPerKgLire;
    return lot;
}

}  // namespace ortavel
