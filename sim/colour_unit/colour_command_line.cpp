/*
 * Turns the colour unit tool's arguments into a ColourCommandLine through the shared ParseOptions.
 * kRules gives each option its name, whether it takes a value, and a lambda that writes
 * line.Options or HelpRequested. Numeric values are checked against each option's range by
 * NumberIn, which throws ColourCommandLineError. Flags only set fields to true, so repeating them
 * changes nothing.
 */
#include "colour_unit/colour_command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "tool_support.h"

namespace ortavel::sim {
namespace {

// Written as is to a UTF-8 console, like every message of the tools.
constexpr std::string_view kUsage =
    "Uso: ortavel-sim-colore [opzioni]\n"
    "Simula l'unità colore su 127.0.0.1: il collegamento colore, la sessione telnet di\n"
    "spegnimento e il risveglio via rete. La prima riga stampata dà le tre porte:\n"
    "\"porta N telnet N risveglio N\". Poi stampa \"halt\" quando l'unità si spegne e\n"
    "\"risveglio\" con i byte in esadecimale di ogni pacchetto di risveglio. Resta in servizio\n"
    "fino a SIGINT, SIGTERM o alla fine dello standard input. Sullo standard input,\n"
    "\"irraggiungibile\" chiude la porta del collegamento e \"raggiungibile\" la riapre.\n"
    "\n"
    "Opzioni:\n"
    "  --porta N             porta del collegamento colore (0 = una libera, predefinito)\n"
    "  --porta-telnet N      porta della sessione telnet (0 = una libera, predefinito)\n"
    "  --porta-risveglio N   porta UDP del risveglio (0 = una libera, predefinito)\n"
    "  --seme N              seme delle immagini e dei dati casuali\n"
    "  --posizione P         primo byte dei fotogrammi diretti, posizione verticale delle\n"
    "                        finestre in percento (0..255, predefinito 50)\n"
    "  --dati-ogni MS        millisecondi tra due record dei dati memorizzati (predefinito 200)\n"
    "  --versione TESTO      prima riga dell'identificazione dell'unità\n"
    "  --riavvio-dopo-halt   dopo \"halt\" ripresenta il login invece di chiudere la sessione\n"
    "  --rifiuta             software colore fermo: le connessioni sono rifiutate\n"
    "  --muto                accetta le connessioni ma non risponde mai\n"
    "  --spazzatura          risponde a ogni richiesta con byte casuali di codici sconosciuti\n"
    "  --fuori-misura        fotogrammi diretti più lunghi di 500000 byte\n"
    "  --chiudi-a CODICE     chiude il collegamento, senza rispondere, alla prima richiesta\n"
    "                        con quel codice (0..255), una volta sola\n"
    "  --configurata N       parte già configurata con le impostazioni predefinite: somma\n"
    "                        di 1 encoder, 2 video, 4 colore (0..7; 6 = encoder perso)\n"
    "  --help                mostra questo aiuto\n";

// Port 0 is accepted and, as the usage text says, asks for any free port.
constexpr int kLargestPort = 65535;
// The upper bound for values with no range of their own, the seed and the record period.
constexpr int kLargestNumber = std::numeric_limits<int>::max();

using Rule = OptionRule<ColourCommandLine>;

// Fixes the error type, so every rule throws ColourCommandLineError.
int NumberIn(std::string_view option, std::string_view value, int low, int high)
{
    return sim::NumberIn<ColourCommandLineError>(option, value, low, high);
}

// The boolean is true exactly for the rules whose lambda reads the value.
constexpr std::array kRules{
    Rule{"--porta", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             line.Options.LinkPort = NumberIn(name, value, 0, kLargestPort);
         }},
    Rule{"--porta-telnet", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             line.Options.TelnetPort = NumberIn(name, value, 0, kLargestPort);
         }},
    Rule{"--porta-risveglio", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             line.Options.WakeUpPort = NumberIn(name, value, 0, kLargestPort);
         }},
    Rule{"--seme", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             // The range 0..INT_MAX keeps the cast from wrapping; seeds above INT_MAX cannot be
             // given.
             line.Options.Seed =
                 static_cast<std::uint32_t>(NumberIn(name, value, 0, kLargestNumber));
         }},
    Rule{"--posizione", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             // The range 0..255 fits std::uint8_t exactly, so the cast keeps the value.
             line.Options.WindowPlacement =
                 static_cast<std::uint8_t>(NumberIn(name, value, 0, 255));
         }},
    Rule{"--dati-ogni", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             // Starting at 1 refuses a zero period between records.
             line.Options.RecordPeriod =
                 std::chrono::milliseconds{NumberIn(name, value, 1, kLargestNumber)};
         }},
    Rule{"--versione", true,
         [](ColourCommandLine& line, std::string_view, std::string_view value) {
             // The text is taken as given, with no check.
             line.Options.FirstInfoLine = std::string(value);
         }},
    Rule{"--riavvio-dopo-halt", false,
         [](ColourCommandLine& line, std::string_view, std::string_view) {
             line.Options.RestartAfterHalt = true;
         }},
    Rule{"--rifiuta", false,
         [](ColourCommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.Refuse = true;
         }},
    Rule{"--muto", false,
         [](ColourCommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.Silent = true;
         }},
    Rule{"--spazzatura", false,
         [](ColourCommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.Garbage = true;
         }},
    Rule{"--fuori-misura", false,
         [](ColourCommandLine& line, std::string_view, std::string_view) {
             line.Options.InitialFaults.OversizedFrame = true;
         }},
    Rule{"--chiudi-a", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             // A request code 0..255, so the cast to std::uint8_t keeps the value.
             line.Options.InitialFaults.CloseAtRequest =
                 static_cast<std::uint8_t>(NumberIn(name, value, 0, 255));
         }},
    Rule{"--configurata", true,
         [](ColourCommandLine& line, std::string_view name, std::string_view value) {
             // The sum of 1 encoder, 2 video and 4 colour, as the usage text gives it: for
             // example, 5 means encoder and colour configured.
             line.Options.InitialConfiguration =
                 static_cast<std::uint8_t>(NumberIn(name, value, 0, 7));
         }},
    Rule{"--help", false,
         [](ColourCommandLine& line, std::string_view, std::string_view) {
             // Parsing goes on after help is set.
             line.HelpRequested = true;
         }},
};

}  // namespace

ColourCommandLine ParseColourCommandLine(const std::vector<std::string>& arguments)
{
    // The rule table and the error type are all that set this parse apart from the shared one.
    return ParseOptions<ColourCommandLineError>(kRules, arguments);
}

std::string_view ColourUsageText()
{
    // Printed for --help and after a bad option.
    return kUsage;
}

}  // namespace ortavel::sim
