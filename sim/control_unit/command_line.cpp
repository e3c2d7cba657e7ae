#include "control_unit/command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "base/numbers.h"
#include "control_unit/bin_signal.h"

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

int NumberIn(std::string_view option, std::string_view value, int low, int high)
{
    const std::optional<int> number = TryStrToInt(value);
    if (!number || *number < low || *number > high) {
        throw CommandLineError("valore non valido per " + std::string(option) + ": " +
                               std::string(value));
    }
    return *number;
}

constexpr int kLargestNumber = std::numeric_limits<int>::max();

struct OptionRule {
    std::string_view Name;
    bool TakesValue;
    void (*Apply)(CommandLine& line, std::string_view name, std::string_view value);
};

constexpr std::array kRules{
    OptionRule{"--versione", true,
               [](CommandLine& line, std::string_view, std::string_view value) {
                   line.Options.FirmwareVersion = std::string(value);
               }},
    OptionRule{"--scheda", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.BoardType = NumberIn(name, value, 0, 4);
               }},
    OptionRule{"--perde-programmi", false,
               [](CommandLine& line, std::string_view, std::string_view) {
                   line.Options.LosesPrograms = true;
               }},
    OptionRule{"--muto", false,
               [](CommandLine& line, std::string_view, std::string_view) {
                   line.Options.InitialFaults.Silent = true;
               }},
    OptionRule{"--senza-eco", false,
               [](CommandLine& line, std::string_view, std::string_view) {
                   line.Options.InitialFaults.NoEcho = true;
               }},
    OptionRule{"--eco-errata", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.InitialFaults.WrongEchoPosition =
                       NumberIn(name, value, 1, kLargestNumber);
               }},
    OptionRule{"--eco-lenta", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.InitialFaults.EchoDelay =
                       std::chrono::milliseconds{NumberIn(name, value, 0, kLargestNumber)};
               }},
    OptionRule{"--lunghezza-errata", false,
               [](CommandLine& line, std::string_view, std::string_view) {
                   line.Options.InitialFaults.ReplyLength = ReplyLengthFault::OneShort;
               }},
    OptionRule{
        "--19200", false,
        [](CommandLine& line, std::string_view, std::string_view) { line.Options.Paced = true; }},
    OptionRule{"--seme", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.Seed =
                       static_cast<std::uint32_t>(NumberIn(name, value, 0, kLargestNumber));
               }},
    OptionRule{"--programma", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.PreloadedProgram = NumberIn(name, value, 0, 99);
               }},
    OptionRule{"--cassone-ogni", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.CupsPerBin = NumberIn(name, value, 0, kLargestNumber);
               }},
    OptionRule{"--traccia-per-stato", true,
               [](CommandLine& line, std::string_view name, std::string_view value) {
                   line.Options.TraceCountPerPoll = NumberIn(name, value, 0, kLargestTraceCount);
               }},
    OptionRule{
        "--help", false,
        [](CommandLine& line, std::string_view, std::string_view) { line.HelpRequested = true; }},
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& name = arguments[index];
        const auto rule =
            std::find_if(kRules.begin(), kRules.end(),
                         [&name](const OptionRule& each) { return each.Name == name; });
        if (rule == kRules.end()) {
            throw CommandLineError("opzione sconosciuta: " + name);
        }
        std::string_view value;
        if (rule->TakesValue) {
            if (index + 1 == arguments.size()) {
                throw CommandLineError("manca il valore di " + name);
            }
            value = arguments[++index];
        }
        rule->Apply(line, name, value);
    }
    return line;
}

std::string_view UsageText()
{
    return kUsage;
}

}  // namespace ortavel::sim
