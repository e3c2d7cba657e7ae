/*
 * Turns event kinds and severities into the texts they are written as, and texts back into kinds.
 */
#include "operator/event_sink.h"

#include <array>
#include <utility>

namespace ortavel {

namespace {

// The one table both lookups scan, so a kind and its text always translate both ways alike;
// matching is exact and case-sensitive.
constexpr std::array<std::pair<EventKind, std::string_view>, 13> kKindTexts{{
    {EventKind::Program, "programma"},
    {EventKind::Lot, "partita"},
    {EventKind::Download, "caricamento"},
    {EventKind::Unit, "centralina"},
    {EventKind::Reader, "lettore"},
    {EventKind::Colour, "colore"},
    {EventKind::Remote, "remoto"},
    {EventKind::Setting, "impostazione"},
    {EventKind::Calibration, "calibrazione"},
    {EventKind::Print, "stampa"},
    {EventKind::Database, "database"},
    {EventKind::Alarm, "allarme"},
    {EventKind::Access, "accesso"},
}};

}  // namespace

std::string_view EventKindText(EventKind kind)
{
    for (const auto& [each, text] : kKindTexts) {
        if (each == kind) {
            return text;
        }
    }
    // A kind that is not in the table gets an empty text.
    return {};
}

std::optional<EventKind> EventKindFromText(std::string_view text)
{
    for (const auto& [kind, each] : kKindTexts) {
        if (each == text) {
            return kind;
        }
    }
    // A text no kind has, the empty one included, gives nullopt.
    return std::nullopt;
}

std::string_view EventSeverityText(EventSeverity severity)
{
    switch (severity) {
        case EventSeverity::Warning:
            return "avviso";
        case EventSeverity::Alarm:
            return "allarme";
        case EventSeverity::Info:
            break;
    }
    // Info, and any value the switch does not name, come out as "info".
    return "info";
}

}  // namespace ortavel
