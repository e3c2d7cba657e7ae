/*
 * Turns the barcode reader tool's arguments into a ReaderCommandLine. "--help" only sets a flag,
 * "--codici" and "--ogni" each take the next argument as their value, and any other argument
 * throws ReaderCommandLineError. A repeated option replaces the earlier value, so the last one
 * given counts.
 */
#include "barcode_reader/reader_command_line.h"

#include <optional>

#include "base/numbers.h"

namespace ortavel::sim {
namespace {

// Written as is to a UTF-8 console, like every message of the tools.
constexpr std::string_view kUsage =
    "Uso: ortavel-sim-lettore [opzioni]\n"
    "Simula il lettore di codici a barre dei cassoni su uno pseudo-terminale: la prima riga\n"
    "stampata è il percorso del terminale da aprire come porta seriale ausiliaria. Ogni codice\n"
    "è inviato seguito da ritorno carrello e avanzamento riga; anche ogni riga scritta sullo\n"
    "standard input è inviata come codice. Resta in servizio fino a SIGINT, SIGTERM o alla\n"
    "fine dello standard input.\n"
    "\n"
    "Opzioni:\n"
    "  --codici C1,C2,...    codici inviati a turno, all'infinito\n"
    "  --ogni S              secondi tra un codice e il successivo (predefinito 5)\n"
    "  --help                mostra questo aiuto\n";

// One day in seconds (86400), the largest value --ogni accepts.
constexpr int kLongestInterval = 24 * 60 * 60;

// The list is split at each comma, and any empty piece throws. So "A,B" gives two codes, while "",
// "A," and "A,,B" are refused.
std::vector<std::string> CodesFrom(std::string_view list)
{
    std::vector<std::string> codes;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view code = list.substr(0, comma);
        if (code.empty()) {
            throw ReaderCommandLineError("codice vuoto in --codici: " + std::string(list));
        }
        codes.emplace_back(code);
        if (comma == std::string_view::npos) {
            return codes;
        }
        list.remove_prefix(comma + 1);
    }
}

std::chrono::seconds IntervalFrom(std::string_view value)
{
    const std::optional<int> seconds = TryStrToInt(value);
    // Only 1..86400 seconds are taken; text that TryStrToInt cannot read also throws.
    if (!seconds || *seconds < 1 || *seconds > kLongestInterval) {
        throw ReaderCommandLineError("valore non valido per --ogni: " + std::string(value));
    }
    return std::chrono::seconds{*seconds};
}

}  // namespace

ReaderCommandLine ParseReaderCommandLine(const std::vector<std::string>& arguments)
{
    ReaderCommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& name = arguments[index];
        // Help does not stop the loop, so a bad option after it still throws.
        if (name == "--help") {
            line.HelpRequested = true;
            continue;
        }
        if (name != "--codici" && name != "--ogni") {
            throw ReaderCommandLineError("opzione sconosciuta: " + name);
        }
        // An option that takes a value cannot be the last argument.
        if (index + 1 == arguments.size()) {
            throw ReaderCommandLineError("manca il valore di " + name);
        }
        // The next argument is taken as the value even when it starts with "--": "--ogni --help"
        // tries "--help" as a number and throws.
        const std::string& value = arguments[++index];
        if (name == "--codici") {
            line.Codes = CodesFrom(value);
        } else {
            line.Every = IntervalFrom(value);
        }
    }
    return line;
}

std::string_view ReaderUsageText()
{
    return kUsage;
}

}  // namespace ortavel::sim
