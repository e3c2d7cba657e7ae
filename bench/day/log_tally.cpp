/*
 * Reads the whole log as raw bytes and, for each fixed entry text in table order, counts its
 * occurrences. It returns the text and count pairs in that same order. A log that cannot be opened
 * reads as empty, so every count is zero.
 */
#include "log_tally.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

namespace ortavel::day {
namespace {

// Parts of the entries, without the accented letters the log writes in its own code page.
constexpr std::array<std::string_view, 10> kEntries{
    "start LM3",
    "init Ov7 board",
    "non ha ricevuto una risposta corretta",
    "stato trasmesso correttamente",
    "scollegata",
    "ricollegata",
    "accesso remoto",
    "Database centrale non raggiungibile",
    "Database centrale raggiunto",
    "Archivio dei lotti",
};

int Occurrences(const std::string& text, std::string_view part)
{
    int count = 0;
    // The next search starts one byte past the last match, not past its end, so overlapping
    // occurrences each count: "aaa" holds "aa" twice.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

std::vector<std::pair<std::string, int>> TallyLog(const std::filesystem::path& log)
{
    // Binary mode keeps the log's bytes, line ends included, exactly as written.
    std::ifstream in(log, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::pair<std::string, int>> tally;
    for (const std::string_view entry : kEntries) {
        tally.emplace_back(std::string(entry), Occurrences(text, entry));
    }
    return tally;
}

}  // namespace ortavel::day
