/*
 * Builds the events' CSV through ItalianCsv, one line per event in the order given, and writes it
 * through WriteCsvFile.
 */
#include "lotdb/event_csv.h"

namespace ortavel {

std::string EventCsv(const std::vector<StoredEvent>& events)
{
    ItalianCsv csv("Data e ora;Gravità;Tipo;Testo");
    for (const StoredEvent& event : events) {
        // Only the free text goes through CsvField; the time, severity and kind texts are joined
        // as they stand.
        csv.AddLine(CsvTime(event.At, true) + ";" + std::string(EventSeverityText(event.Severity)) +
                    ";" + std::string(EventKindText(event.Kind)) + ";" + CsvField(event.Text));
    }
    return csv.Text();
}

void WriteEventCsv(const std::filesystem::path& file, const std::vector<StoredEvent>& events)
{
    WriteCsvFile(file, EventCsv(events));
}

}  // namespace ortavel
