/*
 * Parses the arguments of ortavel-giornata through the shared sim::ParseOptions, driven by a table
 * of rules; each rule names an option, says whether it takes a value, and stores that value into
 * DayOptions. Values outside their range are reported as DayOptionsError, which the caller answers
 * with the usage text.
 */
#include "day_options.h"

#include <array>
#include <limits>

#include "tool_support.h"

namespace ortavel::day {
namespace {

constexpr std::string_view kUsage =
    "Uso: ortavel-giornata [opzioni]\n"
    "Una giornata di lavorazione accelerata: la postazione (build/ortavel --headless) contro\n"
    "i simulatori della centralina, del lettore di cassoni e dell'unità colore, con guasti\n"
    "iniettati e due SIGKILL della postazione. Alla fine confronta i contatori del\n"
    "simulatore con \"bolle.dat\" e \"traccia.txt\" e stampa la tabella di riconciliazione.\n"
    "\n"
    "Opzioni:\n"
    "  --partite N     partite della giornata (predefinito 50)\n"
    "  --seme N        seme dei momenti casuali (predefinito 1)\n"
    "  --soak MINUTI   ripete giornate per tanti minuti, con RSS e descrittori della\n"
    "                  postazione all'inizio e alla fine di ognuna\n"
    "  --help          mostra questo aiuto\n";

using Rule = sim::OptionRule<DayOptions>;

// Fixes the error type, so a bad or out-of-range number is thrown as DayOptionsError.
int NumberIn(std::string_view option, std::string_view value, int low, int high)
{
    return sim::NumberIn<DayOptionsError>(option, value, low, high);
}

constexpr std::array kRules{
    Rule{"--partite", true,
         [](DayOptions& line, std::string_view name, std::string_view value) {
             // Lots from 1 to 9999.
             line.Lots = NumberIn(name, value, 1, 9999);
         }},
    Rule{"--seme", true,
         [](DayOptions& line, std::string_view name, std::string_view value) {
             // Bounded to the non-negative int range, so the cast to uint32_t keeps the value
             // unchanged.
             line.Seed = static_cast<std::uint32_t>(
                 NumberIn(name, value, 0, std::numeric_limits<int>::max()));
         }},
    Rule{"--soak", true,
         [](DayOptions& line, std::string_view name, std::string_view value) {
             // 24 * 60 = 1440, at most one day of soak; 0 is not accepted here, so only the
             // default of 0 means a single day.
             line.SoakMinutes = NumberIn(name, value, 1, 24 * 60);
         }},
    Rule{"--help", false,
         [](DayOptions& line, std::string_view, std::string_view) { line.HelpRequested = true; }},
};

}  // namespace

DayOptions ParseDayOptions(const std::vector<std::string>& arguments)
{
    return sim::ParseOptions<DayOptionsError>(kRules, arguments);
}

std::string_view DayUsageText()
{
    return kUsage;
}

}  // namespace ortavel::day
