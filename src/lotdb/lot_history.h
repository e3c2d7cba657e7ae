// The history of the closed lots over a period, as the "Storico" view and its CSV show it:
// read-only queries over the lot database.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lotdb/closed_lot.h"

namespace ortavel {

class SqliteDatabase;

// Lots closed from the first day to the last, both included ("YYYY-MM-DD"); a filter left
// empty takes every lot. Producer and bin code match a part of the text, any letter case.
struct HistoryFilter {
    std::string FirstDay;
    std::string LastDay;
    std::string Producer;  // code or name
    std::optional<int> Program;  // work or accounting program
    std::string BinCode;
};


struct DayWeight {
    std::string Day;  // "YYYY-MM-DD"
    long long Grams = 0;
};

struct History {
    std::vector<ClosedLot> Lots;           // by closing time
    std::vector<DayWeight> GramsPerDay;    // every day of the period, 0 on days without lots
    std::array<long long, kLotCalibres> CalibreGrams{};  // every class of the chosen lots
    long long TotalGrams = 0;
};

// The chosen lots with their totals.
History ReadHistory(SqliteDatabase& db, const HistoryFilter& filter);

// Kilograms per hour over one day ("YYYY-MM-DD"): each lot's weight spread evenly over the
// hours from its start to its close (a lot whose start is unknown counts in its closing hour).
std::array<double, 24> HourlyKilograms(SqliteDatabase& db, const std::string& day);

}  // namespace ortavel
