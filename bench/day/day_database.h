// The lot database at the end of a day: "lotti.db" against "bolle.dat" (every note mirrored with
// the same bytes and named by a lot row, nothing beyond the archive, nothing left to send) and
// the packhouse server against "lotti.db" (the line's lots, each once, and its notes as mirrored).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel::day {

class DayRig;

struct DatabaseFigures {
    int Lots = 0;
    int ByCountdown = 0;  // "cassone"
    int ByOperator = 0;   // "operatore"
    int Notes = 0;        // mirrored
    int Waiting = 0;      // outbox rows
    int ServerLots = 0;
    int ServerNotes = 0;
};

// The outbox rows of the folder's "lotti.db" not yet on the server.
int OutboxRows(const std::filesystem::path& folder);

// Polls, while the workstation runs, until its sender emptied the outbox; false after the limit.
bool WaitForEmptyOutbox(DayRig& rig, std::chrono::seconds limit);

struct DatabaseReconciliation {
    DatabaseFigures Figures;
    // One Italian line per discrepancy; none when all agree.
    std::vector<std::string> Discrepancies;
};

// The folder's database and the line's rows on the server, as they stand after the last exit.
DatabaseReconciliation ReconcileDatabase(const std::filesystem::path& folder,
                                         const std::string& serverConnection,
                                         std::string_view line);

}  // namespace ortavel::day
