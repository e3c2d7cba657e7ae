/*
 * Parses the simulator's arguments into a CommandLine through a table of option rules. Each rule
 * gives an option name, whether a value follows it, and a lambda that stores that value in the
 * SimulatorOptions or sets the help flag. ParseCommandLine hands the table to the shared
 * ParseOptions, which reports errors as CommandLineError. Numeric values pass through NumberIn
 * with a range per option. UsageText returns the Italian help text held here.
 */
#include "control_unit/command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "control_unit/bin_signal.h"
#include "tool_support.h"

namespace ortavel::sim {
namespace {

// Written as is to a UTF-8 console, like every message of the tools.
constexpr std::string_view kUsage =
    "Uso: ortavel-sim-centralina [opzioni]\n"
    "Simula la centralina di pesatura su uno pseudo-terminale: la prima riga stampata è il\n"
    "percorso del terminale da aprire come porta seriale. Resta in servizio fino a SIGINT,\n"
    "SIGTERM o alla fine dello standard input; SIGUSR1 le fa perdere i programmi.\n"
    "\n"
    "Opzioni:\n"
    "  --versione TESTO      versione del firmware, risposta a \">0\"\n"
    "  --scheda N            tipo di scheda da 0 a 4, risposta a \">1\" (predefinito 4)\n"
    "  --perde-programmi     perde i programmi all'accensione e a ogni codice di reset\n"
    "  --muto                non risponde a nulla\n"
    "  --senza-eco           non restituisce l'eco dei caratteri ricevuti\n"
    "  --eco-errata K        sbaglia l'eco del K-esimo carattere di ogni riga\n"
    "  --eco-lenta MS        ritarda di MS millisecondi l'eco di ogni carattere\n"
    "  --lunghezza-errata    risposte più corte di un carattere\n"
    "  --19200               trasmette alla velocità reale di 19200 baud\n"
    "  --seme N              seme dei pesi e delle tare casuali\n"
    "  --programma N         parte con il programma N (1..99) caricato, così lavora subito\n"
    "  --cassone-ogni N      segnale di cassone rovesciato ogni N tazze (0 mai)\n"
    "  --traccia-per-stato N conteggio di tracciabilità N (0..999) in ogni risposta \"A1\"\n"
    "                        invece delle tazze passate, per scaricare i cassoni in fretta\n"
    "  --help                mostra questo aiuto\n";

// Upper bound for options whose values have no natural limit, such as seeds, delays and counts.
constexpr int kLargestNumber = std::numeric_limits<int>::max();

using Rule = OptionRule<CommandLine>;

// Fixes the error type so the rule lambdas can check a value against an inclusive range without
// naming CommandLineError; the option name is passed along with the value.
int NumberIn(std::string_view option, std::string_view value, int low, int high)
{
    return sim::NumberIn<CommandLineError>(option, value, low, high);
}

// The boolean in each rule says whether the option consumes the next argument as its value.
constexpr std::array kRules{
    Rule{"--versione", true,
         [](CommandLine& line, std::string_view, std::string_view value) {
             line.Options.FirmwareVersion = std::string(value);
         }},
    Rule{"--scheda", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // Accepts 0 to 4 inclusive, as the help text states.
             line.Options.BoardType = NumberIn(name, value, 0, 4);
         }},
    Rule{"--perde-programmi", false,
         [](CommandLine& line, std::string_view, std::string_view) {
             line.Options.LosesPrograms = true;
         }},
    Rule{"--muto", false,
         [](CommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.Silent = true;
         }},
    Rule{"--senza-eco", false,
         [](CommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.NoEcho = true;
         }},
    Rule{"--eco-errata", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // The lowest accepted position is 1, matching the model's linePosition_, which is 1
             // for the first character of a line.
             line.Options.InitialFaults.WrongEchoPosition =
                 NumberIn(name, value, 1, kLargestNumber);
         }},
    Rule{"--eco-lenta", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // The delay is added to the due time of every echoed character, not to replies.
             line.Options.InitialFaults.EchoDelay =
                 std::chrono::milliseconds{NumberIn(name, value, 0, kLargestNumber)};
         }},
    Rule{"--lunghezza-errata", false,
         [](CommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.ReplyLength = ReplyLengthFault::OneShort;
         }},
    Rule{"--19200", false,
         [](CommandLine& line, std::string_view, std::string_view) { line.Options.Paced = true; }},
    Rule{"--seme", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // NumberIn returns a non-negative int, so the cast to unsigned keeps the value.
             line.Options.Seed =
                 static_cast<std::uint32_t>(NumberIn(name, value, 0, kLargestNumber));
         }},
    Rule{"--programma", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // 0 is accepted here; PreloadPrograms ignores numbers outside 1..99, so 0 starts with
             // no program loaded.
             line.Options.PreloadedProgram = NumberIn(name, value, 0, 99);
         }},
    Rule{"--cassone-ogni", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // 0 turns off count-based tipping, since BinSignal tips by count only when cupsPerBin
             // is above zero.
             line.Options.CupsPerBin = NumberIn(name, value, 0, kLargestNumber);
         }},
    Rule{"--traccia-per-stato", true,
         [](CommandLine& line, std::string_view name, std::string_view value) {
             // Capped at kLargestTraceCount, the largest number the three-digit trace field can
             // show.
             line.Options.TraceCountPerPoll = NumberIn(name, value, 0, kLargestTraceCount);
         }},
    Rule{"--help", false,
         [](CommandLine& line, std::string_view, std::string_view) { line.HelpRequested = true; }},
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    return ParseOptions<CommandLineError>(kRules, arguments);
}

std::string_view UsageText()
{
    return kUsage;
}

}  // namespace ortavel::sim
