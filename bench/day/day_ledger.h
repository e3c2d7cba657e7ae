// What the simulated unit counted for each lot of the day, taken when the lot closed, and the
// reconciliation of the working folder against it: every lot in "bolle.dat" and in the trace
// file exactly once, with the unit's totals to the gram and the remark it should carry (for a
// lot closed by a bin's countdown, that bin's code).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/delivery_note.h"

namespace ortavel::day {

struct LotCount {
    std::array<long long, kNoteCalibreCount> Grams{};
    std::string Remark;
};

class DayLedger {
public:
    // A lot that became the next note of the archive; the trace file as it was handed over
    // right after, which must hold that note and nothing else.
    void NewNote(const LotCount& count, std::string traceText);
    // A lot that continued archived note n (from 1), which it rewrites; the trace file is not
    // handed over again.
    void RewriteNote(int note, const LotCount& count);

    int Notes() const { return static_cast<int>(final_.size()); }
    // What note n (from 1) holds now.
    const LotCount& Final(int note) const { return final_.at(static_cast<std::size_t>(note - 1)); }

    // One Italian line per discrepancy; none when the folder agrees with the ledger.
    std::vector<std::string> Reconcile(const std::filesystem::path& folder) const;

private:
    std::vector<LotCount> first_;
    std::vector<std::string> traces_;
    std::vector<LotCount> final_;
};

}  // namespace ortavel::day
