// ortavel-giornata: a packhouse day in a minute. The real workstation in headless mode against
// the simulated control unit, bin reader and colour unit, through a working day of lots with
// faults injected, the workstation killed twice and the packhouse server restarted; at the end
// what the unit counted is reconciled with the archive and the trace file, the lot database
// with the archive and the server with the lot database, and a table says how the day went. With
// --soak the days follow one another, and the workstation's memory and descriptors are shown at
// the start and end of each.
#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "day_database.h"
#include "day_ledger.h"
#include "day_options.h"
#include "day_rig.h"
#include "log_tally.h"
#include "packhouse_day.h"

namespace {

using namespace std::chrono_literals;
using ortavel::day::DatabaseFigures;
using ortavel::day::DayReport;

// The sender stops with the workstation, so the day lets it finish first; a server restarted
// a minute before may still be in the sender's pause between tries (30 s at most).
constexpr auto kOutboxPatience = 60s;

struct ProcessUse {
    long RssKilobytes = 0;
    long Descriptors = 0;
};

ProcessUse UseOf(int pid)
{
    ProcessUse use;
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    std::ifstream status(process / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            use.RssKilobytes = std::stol(line.substr(6));
        }
    }
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(process / "fd", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        ++use.Descriptors;
    }
    return use;
}

void Row(std::string_view name, const std::string& value)
{
    std::cout << "  " << std::left << std::setw(40) << name << value << '\n';
}

// The log entries a fault of the day leaves once each, and how many the day's report makes
// due. The link's own failures are logged once per command that failed, so a burst of wrong
// echoes leaves as many entries as commands it spoilt: those are shown, not counted. The lot
// database logs nothing on a good day: the server's restart is over long before the outbox
// counts as waiting too long, and "Archivio dei lotti ..." is a database that failed.
std::vector<std::string> LogDiscrepancies(const DayReport& day,
                                          const std::vector<std::pair<std::string, int>>& tally)
{
    const auto faults = [&day](const std::string& kind) {
        const auto found = day.Faults.find(kind);
        return found == day.Faults.end() ? 0 : found->second;
    };
    const std::vector<std::pair<std::string, int>> due{
        {"start LM3", 1 + day.Kills},
        {"init Ov7 board", 1 + faults("centralina spenta e riaccesa")},
        {"scollegata", faults("lettore scollegato e ricollegato")},
        {"ricollegata", faults("lettore scollegato e ricollegato")},
        {"accesso remoto", day.RemoteSessions},
        {"Database centrale non raggiungibile", 0},
        {"Database centrale raggiunto", 0},
        {"Archivio dei lotti", 0},
    };
    std::vector<std::string> found;
    for (const auto& [entry, count] : due) {
        const auto logged = std::find_if(tally.begin(), tally.end(),
                                         [&](const auto& each) { return each.first == entry; });
        if (logged == tally.end() || logged->second != count) {
            found.push_back("lm3.log: \"" + entry + "\" " +
                            std::to_string(logged == tally.end() ? 0 : logged->second) +
                            " volte invece di " + std::to_string(count));
        }
    }
    return found;
}

// Lots closed by a bin's countdown are "cassone" in the database, the others (resumed notes
// included) "operatore"; none is made from the archive, which is empty when the day starts.
std::vector<std::string> LotCountDiscrepancies(const DayReport& day, const DatabaseFigures& database)
{
    const std::vector<std::tuple<std::string, int, int>> due{
        {"partite", database.Lots, day.Lots},
        {"partite \"cassone\"", database.ByCountdown, day.ByCountdown},
        {"partite \"operatore\"", database.ByOperator, day.ByHand + day.Resumed},
    };
    std::vector<std::string> found;
    for (const auto& [what, recorded, count] : due) {
        if (recorded != count) {
            found.push_back("lotti.db: " + std::to_string(recorded) + " " + what + " invece di " +
                            std::to_string(count));
        }
    }
    return found;
}

void PrintTable(const DayReport& day, const DatabaseFigures& database,
                const std::vector<std::string>& discrepancies,
                const std::vector<std::pair<std::string, int>>& tally,
                std::chrono::duration<double> took)
{
    int faults = 0;
    for (const auto& [kind, count] : day.Faults) {
        faults += count;
    }
    std::cout << "\nRiconciliazione\n";
    Row("partite", std::to_string(day.Lots) + " (a mano " + std::to_string(day.ByHand) +
                       ", dal conto alla rovescia " + std::to_string(day.ByCountdown) +
                       ", bolle riprese " + std::to_string(day.Resumed) + ")");
    Row("cambi di programma", std::to_string(day.ProgramChanges));
    Row("stampe PDF", std::to_string(day.Printouts));
    Row("sessioni del tecnico remoto", std::to_string(day.RemoteSessions));
    Row("guasti iniettati", std::to_string(faults));
    for (const auto& [kind, count] : day.Faults) {
        Row("  " + kind, std::to_string(count));
    }
    Row("SIGKILL", std::to_string(day.Kills));
    Row("voci di lm3.log", "");
    for (const auto& [entry, count] : tally) {
        Row("  " + entry, std::to_string(count));
    }
    Row("ripristini", std::to_string(day.Recoveries));
    Row("partite in lotti.db", std::to_string(database.Lots) + " (cassone " +
                                   std::to_string(database.ByCountdown) + ", operatore " +
                                   std::to_string(database.ByOperator) + ")");
    Row("bolle copiate in lotti.db", std::to_string(database.Notes));
    Row("righe sul server centrale", "partite " + std::to_string(database.ServerLots) +
                                         ", bolle " + std::to_string(database.ServerNotes));
    Row("discrepanze", std::to_string(discrepancies.size()));
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(1) << took.count() << " s";
    Row("durata", seconds.str());
    for (const std::string& each : discrepancies) {
        std::cout << "  ! " << each << '\n';
    }
}

void Add(DayReport& total, const DayReport& day)
{
    total.Lots += day.Lots;
    total.ByHand += day.ByHand;
    total.ByCountdown += day.ByCountdown;
    total.Resumed += day.Resumed;
    total.ProgramChanges += day.ProgramChanges;
    total.Printouts += day.Printouts;
    total.RemoteSessions += day.RemoteSessions;
    for (const auto& [kind, count] : day.Faults) {
        total.Faults[kind] += count;
    }
    total.Kills += day.Kills;
    total.Recoveries += day.Recoveries;
    total.Discrepancies.insert(total.Discrepancies.end(), day.Discrepancies.begin(),
                               day.Discrepancies.end());
}

int RunDays(const ortavel::day::DayOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    ortavel::day::DayRig rig(options.Seed);
    std::cout << "cartella di lavoro: " << rig.Folder().string() << std::endl;
    ortavel::day::DayLedger ledger;
    rig.StartWorkstation();
    DayReport total;
    const auto soakEnd = started + std::chrono::minutes(options.SoakMinutes);
    for (int day = 1;; ++day) {
        const ProcessUse before = UseOf(rig.WorkstationPid());
        // Only the first day kills the workstation, so that a soak measures one process over
        // the rest of its hour.
        ortavel::day::PackhouseDay packhouse(rig, ledger, options.Lots,
                                             options.Seed + static_cast<std::uint32_t>(day - 1),
                                             day == 1);
        const DayReport report = packhouse.Run();
        Add(total, report);
        const ProcessUse after = UseOf(rig.WorkstationPid());
        std::cout << "giornata " << day << " (pid " << rig.WorkstationPid() << "): " << report.Lots
                  << " partite, RSS " << before.RssKilobytes << " -> " << after.RssKilobytes
                  << " kB, descrittori " << before.Descriptors << " -> " << after.Descriptors
                  << std::endl;
        if (options.SoakMinutes == 0 || std::chrono::steady_clock::now() >= soakEnd) {
            break;
        }
    }
    std::vector<std::string> discrepancies = total.Discrepancies;
    // What is still waiting at the end is said by the reconciliation.
    ortavel::day::WaitForEmptyOutbox(rig, kOutboxPatience);
    if (!rig.ExitWorkstation()) {
        discrepancies.push_back("la postazione non si è chiusa con \"&Fine\"");
    }
    for (std::string& each : ledger.Reconcile(rig.Folder())) {
        discrepancies.push_back(std::move(each));
    }
    auto database = ortavel::day::ReconcileDatabase(rig.Folder(), rig.ServerConnection(),
                                                    ortavel::day::DayRig::kLine);
    for (std::string& each : database.Discrepancies) {
        discrepancies.push_back(std::move(each));
    }
    for (std::string& each : LotCountDiscrepancies(total, database.Figures)) {
        discrepancies.push_back(std::move(each));
    }
    const auto tally = ortavel::day::TallyLog(rig.Folder() / "lm3.log");
    for (std::string& each : LogDiscrepancies(total, tally)) {
        discrepancies.push_back(std::move(each));
    }
    PrintTable(total, database.Figures, discrepancies, tally, std::chrono::steady_clock::now() - started);
    return discrepancies.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    ortavel::day::DayOptions options;
    try {
        options = ortavel::day::ParseDayOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ortavel::day::DayOptionsError& error) {
        std::cerr << "ortavel-giornata: " << error.what() << "\n\n" << ortavel::day::DayUsageText();
        return 2;
    }
    if (options.HelpRequested) {
        std::cout << ortavel::day::DayUsageText();
        return 0;
    }
    try {
        return RunDays(options);
    } catch (const std::exception& error) {
        std::cerr << "ortavel-giornata: " << error.what() << '\n';
        return 1;
    }
}
