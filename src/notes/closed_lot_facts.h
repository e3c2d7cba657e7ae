// What the lot database keeps of a lot that closes: the counters, the measure, the header and
// the programs as they stand at its end, in the database's own terms.
#pragma once

#include <string>

#include "archive/work_state.h"
#include "lotdb/closed_lot.h"
#include "notes/end_of_lot.h"
#include "notes/production_measure.h"
#include "platform/local_time.h"

namespace ortavel {

struct ProductionTotals;

struct LotFacts {
    LotEnd End = LotEnd::ByOperator;
    LocalDateTime ClosedAt;
    int NoteRecord = 0;  // 0: the lot was not archived
    std::string BinCode;
    const LotHeader& Header;
    const ProductionTotals& Totals;
    const ProductionMeasure& Measure;
    int WeightMultiplier = 0;  // the unit counts in units of this many grams when 2 or more
    int WorkProgram = 0;
    std::string WorkProgramName;
    int AccountingProgram = 0;
    std::string AccountingProgramName;
};

// Texts come in the program's Windows-1252 and go out as UTF-8.
ClosedLot MakeClosedLot(const LotFacts& facts);

}  // namespace ortavel
