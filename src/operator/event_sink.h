// Where the program's events go: what happened, when, how serious, in a line of text. The
// workstation keeps them in the lot database, for the "Eventi" view; "lm3.log" stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

enum class EventSeverity { Info, Warning, Alarm };

// The kinds the viewer filters by; their texts are what the database and the viewer show.
enum class EventKind {
    Program,      // "programma": starts and exits of the workstation
    Lot,          // "partita": lots closed (note, kg, bin)
    Download,     // "caricamento": programs loaded into the unit
    Unit,         // "centralina": the unit lost and found, with how long
    Reader,       // "lettore": the bin reader unplugged and back
    Colour,       // "colore": the colour unit lost and back
    Remote,       // "remoto": remote logins, with the peer and the result
    Setting,      // "impostazione": a setting changed, its key, old and new value, and from where
    Calibration,  // "calibrazione"
    Print,        // "stampa": printouts into PDF files
    Database,     // "database": the central database unreachable and drained
    Alarm,        // "allarme": an alarm raised, acknowledged, cleared
    Access,       // "accesso": logins, refusals and the guarded actions, with the user's name
};

std::string_view EventKindText(EventKind kind);
std::optional<EventKind> EventKindFromText(std::string_view text);
std::string_view EventSeverityText(EventSeverity severity);

class EventSink {
public:
    // Never throws and never waits: an event that cannot be kept is lost, the program goes on.
    virtual void Record(EventKind kind, EventSeverity severity, std::string_view text) = 0;

protected:
    ~EventSink() = default;
};

}  // namespace ortavel
