// What the delivery-note editor shows for a note: the totals column, the percentages and the
// unit heading, in the normal view or recomputed for the lot total ("Partita") or without the
// bench waste ("Scarto"). Pure functions on values, so the rules run without any view.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "archive/delivery_note.h"

namespace ortavel {

// The note's values the view is computed from. Quantities are grams as the archive holds
// them; the lot total is whole kilograms. A text that does not read as an integer counts as 0.
struct NoteViewInput {
    std::array<std::string, kNoteCalibreCount> CalibreTotal;
    std::string BenchReject;
    std::string SelectionReject;
    std::string LotTotal;
    bool TotalsInGrams = false;
    bool RecalcPartita = false;
    bool RecalcScarto = false;
};

// The shown texts. A field without a value is left as the view showed it before.
struct NoteViewShown {
    std::array<std::string, kNoteCalibreCount> TotC;
    std::array<std::string, kNoteCalibreCount> TotP;
    std::string Lavorato;
    std::string LavoratoP;
    std::optional<std::string> Pesato;
    std::string PesatoP;
    std::optional<std::string> NonPesato;
    std::string NonPesatoP;
    std::string Totale;
    std::string Label3;
};

NoteViewShown RecalculateNoteView(const NoteViewInput& input);

// The unit heading of the totals column in the normal view.
std::string NormalViewHeading(bool totalsInGrams);

// A weight in grams as the totals column shows it: the integer right-aligned in 8 in gram
// mode, kilograms with one decimal comma in 6 otherwise.
std::string ShownWeight(long long grams, bool totalsInGrams);

// A weight as whole kilograms (grams div 1000) right-aligned in 8.
std::string ShownWholeKilograms(long long grams);

// A fraction as a percentage with two decimals and a comma.
std::string ShownPercentage(double fraction);

}  // namespace ortavel
