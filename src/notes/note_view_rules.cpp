/*
 * Turns a note's calibre totals and reject texts into the texts the editor shows.
 * RecalculateNoteView reads every text as integer grams (Amounts). It then either formats those
 * grams in the normal view, or builds shares of the total (Fractions), with the bench waste taken
 * out when RecalcScarto is set. When RecalcPartita is set, those shares are scaled to the declared
 * lot total in whole kilograms. The percentages are written by ShowPercentages from the same
 * Fractions that the recomputed weights use. NoteViewShown fields that a path does not write keep
 * their defaults: empty strings, or nullopt for Pesato and NonPesato.
 */
#include "notes/note_view_rules.h"

#include <cstddef>
#include <numeric>

#include "base/formats.h"
#include "base/numbers.h"

namespace ortavel {

namespace {

constexpr long long kGramsPerKilogram = 1000;
constexpr std::size_t kGramWidth = 8;
constexpr std::size_t kKilogramWidth = 6;
constexpr std::size_t kPercentageWidth = 3;
constexpr int kPercentageDecimals = 2;
// Written as a literal, with a point, where nothing can be divided by the total.
constexpr std::string_view kNoPercentage = "0.00";
constexpr std::string_view kGramHeading = "Gr / Calibro";
constexpr std::string_view kKilogramHeading = "Kg / Calibro";
// This differs from kKilogramHeading only in the case of one letter, and only the recomputed views
// use it.
constexpr std::string_view kRecomputedHeading = "Kg / CAlibro";

// The text is read through int, so it counts only if TryStrToInt reads it as an int.
std::optional<long long> IntegerOf(std::string_view text)
{
    const std::optional<int> value = TryStrToInt(text);
    return value ? std::optional<long long>(*value) : std::nullopt;
}

long long ValueOf(std::string_view text)
{
    // Text that cannot be read counts as 0 grams.
    return IntegerOf(text).value_or(0);
}

// Dividing by a total below one gram gives 0.
double Fraction(long long part, long long whole)
{
    // The check whole < 1 covers both zero and negative totals.
    return whole < 1 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

long long Rounded(double value)
{
    return RoundHalfEven(value);
}

// The note's amounts in grams: c1..c12, L, SB, SS and T = L + SS.
struct Amounts {
    // Bench is not added into Total, because the bench waste already lies inside the calibre
    // totals.
    std::array<long long, kNoteCalibreCount> Calibre{};
    long long Worked = 0;
    long long Bench = 0;
    long long Selection = 0;
    long long Total = 0;
};

Amounts AmountsOf(const NoteViewInput& input)
{
    Amounts amounts;
    for (std::size_t calibre = 0; calibre < amounts.Calibre.size(); ++calibre) {
        amounts.Calibre[calibre] = ValueOf(input.CalibreTotal[calibre]);
    }
    amounts.Worked = std::accumulate(amounts.Calibre.begin(), amounts.Calibre.end(), 0LL);
    amounts.Bench = ValueOf(input.BenchReject);
    amounts.Selection = ValueOf(input.SelectionReject);
    // For example, calibres summing to 90000 g with a selection waste of 10000 g give a Total of
    // 100000 g.
    amounts.Total = amounts.Worked + amounts.Selection;
    return amounts;
}

// The shares of the total that the recomputed views show and scale to the lot.
struct Fractions {
    std::array<double, kNoteCalibreCount> Calibre{};
    double Worked = 0.0;
    double Bench = 0.0;
    double Selection = 0.0;
};

void ShowPercentages(const Fractions& fractions, NoteViewShown& shown)
{
    for (std::size_t calibre = 0; calibre < shown.TotP.size(); ++calibre) {
        shown.TotP[calibre] = ShownPercentage(fractions.Calibre[calibre]);
    }
    shown.LavoratoP = ShownPercentage(fractions.Worked);
    shown.PesatoP = ShownPercentage(fractions.Bench);
    shown.NonPesatoP = ShownPercentage(fractions.Selection);
}

void ShowNormalView(const NoteViewInput& input, const Amounts& amounts, NoteViewShown& shown)
{
    const bool grams = input.TotalsInGrams;
    shown.Label3 = NormalViewHeading(grams);
    for (std::size_t calibre = 0; calibre < shown.TotC.size(); ++calibre) {
        shown.TotC[calibre] = ShownWeight(amounts.Calibre[calibre], grams);
    }
    shown.Lavorato = ShownWeight(amounts.Worked, grams);
    shown.Totale = ShownWeight(amounts.Total, grams);
    // Pesato and NonPesato are set only when their text reads as an integer; otherwise they stay
    // nullopt and the view keeps its old text.
    if (const auto bench = IntegerOf(input.BenchReject)) {
        shown.Pesato = ShownWeight(*bench, grams);
    }
    if (const auto selection = IntegerOf(input.SelectionReject)) {
        shown.NonPesato = ShownWeight(*selection, grams);
    }
    // When there is nothing to divide by, every percentage is the point literal rather than a
    // formatted zero.
    if (amounts.Total < 1) {
        shown.TotP.fill(std::string(kNoPercentage));
        shown.LavoratoP = kNoPercentage;
        shown.PesatoP = kNoPercentage;
        shown.NonPesatoP = kNoPercentage;
        return;
    }
    Fractions fractions;
    for (std::size_t calibre = 0; calibre < fractions.Calibre.size(); ++calibre) {
        // In the normal view each calibre is a share of Total, not of Worked; 45000 g of 100000 g
        // gives 0.45.
        fractions.Calibre[calibre] = Fraction(amounts.Calibre[calibre], amounts.Total);
    }
    fractions.Worked = Fraction(amounts.Worked, amounts.Total);
    fractions.Selection = Fraction(amounts.Selection, amounts.Total);
    ShowPercentages(fractions, shown);
    // No bench share is computed here, so PesatoP is overwritten with the literal instead of
    // ShownPercentage(0).
    shown.PesatoP = kNoPercentage;
}

// Without a recompute by the lot, the shares of the plain note: each calibre of the worked
// total, the worked and selection waste of the whole, no bench waste.
Fractions PlainFractions(const Amounts& amounts)
{
    // Calibre shares are taken of Worked, while the worked and selection shares are of Total. For
    // example, 45000 of 90000 gives 0.5 and 90000 of 100000 gives 0.9. This function writes no
    // texts; ScaledToLot writes them all.
    Fractions fractions;
    for (std::size_t calibre = 0; calibre < fractions.Calibre.size(); ++calibre) {
        fractions.Calibre[calibre] = Fraction(amounts.Calibre[calibre], amounts.Worked);
    }
    fractions.Worked = Fraction(amounts.Worked, amounts.Total);
    fractions.Selection = Fraction(amounts.Selection, amounts.Total);
    return fractions;
}

// The bench waste lies inside the calibre totals: it is taken out of them in proportion.
Fractions WithoutBenchWaste(const NoteViewInput& input, const Amounts& amounts,
                            NoteViewShown& shown)
{
    // For example, Worked 90000 g with Bench 9000 g leaves 81000 g.
    const long long worked = amounts.Worked - amounts.Bench;
    std::array<long long, kNoteCalibreCount> calibres{};
    for (std::size_t calibre = 0; calibre < calibres.size(); ++calibre) {
        // Each calibre keeps its proportion of the reduced worked total: 45000 g becomes
        // round(81000 × 45000 / 90000) = 40500 g. Because each calibre is rounded separately,
        // their sum can differ from worked by a few grams.
        calibres[calibre] = amounts.Worked < 1
                                ? 0
                                : Rounded(static_cast<double>(worked) *
                                          static_cast<double>(amounts.Calibre[calibre]) /
                                          static_cast<double>(amounts.Worked));
    }
    Fractions fractions;
    for (std::size_t calibre = 0; calibre < calibres.size(); ++calibre) {
        fractions.Calibre[calibre] = Fraction(calibres[calibre], amounts.Total);
    }
    // These shares are of Total, which still includes the bench waste. Worked, bench and selection
    // therefore add up to 1: 0.81 + 0.09 + 0.10.
    fractions.Worked = Fraction(worked, amounts.Total);
    fractions.Bench = Fraction(amounts.Bench, amounts.Total);
    fractions.Selection = Fraction(amounts.Selection, amounts.Total);
    ShowPercentages(fractions, shown);
    // When the lot scaling follows, it writes every weight, so only the percentages are written
    // here.
    if (input.RecalcPartita) {
        return fractions;
    }
    // Kilograms here are whole and truncated, unlike ShownWeight, which shows one decimal.
    const auto weight = [grams = input.TotalsInGrams](long long value) {
        return grams ? RightAlignedNumber(value, kGramWidth) : ShownWholeKilograms(value);
    };
    for (std::size_t calibre = 0; calibre < calibres.size(); ++calibre) {
        shown.TotC[calibre] = weight(calibres[calibre]);
    }
    // NonPesato is not written on this path, and Totale still shows Total including the bench
    // waste.
    shown.Pesato = weight(amounts.Bench);
    shown.Lavorato = weight(worked);
    shown.Totale = weight(amounts.Total);
    return fractions;
}

// Every share scaled to the lot total the operator declared, in whole kilograms.
void ScaledToLot(const NoteViewInput& input, const Fractions& fractions, NoteViewShown& shown)
{
    // A lot total that cannot be read counts as 0, which makes every scaled weight 0.
    const long long lotKilograms = ValueOf(input.LotTotal);
    // For example, a 2000 kg lot is 2000000 g; a share of 0.405 gives 810000 g, shown as 810.
    const double lotGrams = static_cast<double>(lotKilograms * kGramsPerKilogram);
    const auto weight = [lotGrams](double fraction) {
        return ShownWholeKilograms(Rounded(lotGrams * fraction));
    };
    for (std::size_t calibre = 0; calibre < shown.TotC.size(); ++calibre) {
        shown.TotC[calibre] = weight(fractions.Calibre[calibre]);
    }
    shown.Lavorato = weight(fractions.Worked);
    shown.Pesato = weight(fractions.Bench);
    shown.NonPesato = weight(fractions.Selection);
    // Totale shows the declared kilograms themselves, not the sum of the rounded parts.
    shown.Totale = RightAlignedNumber(lotKilograms, kGramWidth);
    // When RecalcScarto is also set, this rewrites the same percentages from the same fractions.
    ShowPercentages(fractions, shown);
}

}  // namespace

NoteViewShown RecalculateNoteView(const NoteViewInput& input)
{
    NoteViewShown shown;
    const Amounts amounts = AmountsOf(input);
    // With neither recompute set, the note is shown as stored.
    if (!input.RecalcPartita && !input.RecalcScarto) {
        ShowNormalView(input, amounts, shown);
        return shown;
    }
    // The gram heading is used only in gram mode without lot scaling, because the scaled weights
    // are always kilograms.
    shown.Label3 = input.TotalsInGrams && !input.RecalcPartita ? kGramHeading : kRecomputedHeading;
    const Fractions fractions =
        input.RecalcScarto ? WithoutBenchWaste(input, amounts, shown) : PlainFractions(amounts);
    if (input.RecalcPartita) {
        ScaledToLot(input, fractions, shown);
    }
    return shown;
}

std::string NormalViewHeading(bool totalsInGrams)
{
    return std::string(totalsInGrams ? kGramHeading : kKilogramHeading);
}

std::string ShownWeight(long long grams, bool totalsInGrams)
{
    if (totalsInGrams) {
        return RightAlignedNumber(grams, kGramWidth);
    }
    // For example, 12345 g shows as 12,3 in kilogram mode.
    return FormatFixedComma(static_cast<double>(grams) / 1000.0, kKilogramWidth, 1);
}

std::string ShownWholeKilograms(long long grams)
{
    // Integer division truncates, so 1999 g shows as 1.
    return RightAlignedNumber(grams / kGramsPerKilogram, kGramWidth);
}

std::string ShownPercentage(double fraction)
{
    // For example, 0.405 is formatted as 40,50.
    return FormatFixedComma(fraction * 100.0, kPercentageWidth, kPercentageDecimals);
}

}  // namespace ortavel
