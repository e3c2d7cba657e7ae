/*
 * Maps each closing kind to the text the database and server store, and text back to kind, through
 * one table, so the two directions cannot drift apart.
 */
#include "lotdb/closed_lot.h"

#include <array>
#include <utility>

namespace ortavel {

namespace {

constexpr std::array<std::pair<LotClosingKind, std::string_view>, 4> kClosingTexts{{
    {LotClosingKind::ByOperator, "operatore"},
    {LotClosingKind::ByCountdown, "cassone"},
    {LotClosingKind::AtExit, "uscita"},
    {LotClosingKind::FromArchive, "archivio"},
}};

}  // namespace

std::string_view ClosingKindText(LotClosingKind kind)
{
    for (const auto& [each, text] : kClosingTexts) {
        if (each == kind) {
            return text;
        }
    }
    // A kind that is not in the table gives an empty text.
    return {};
}

std::optional<LotClosingKind> ClosingKindFromText(std::string_view text)
{
    for (const auto& [kind, each] : kClosingTexts) {
        if (each == text) {
            return kind;
        }
    }
    // Only an exact, case-sensitive match counts; any other text gives nullopt.
    return std::nullopt;
}

}  // namespace ortavel
