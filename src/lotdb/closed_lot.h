// A closed lot as the lot database keeps it: what the workstation knew of it the moment it
// closed, never changed afterwards, whatever later happens to its note in "bolle.dat".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

constexpr int kLotClasses = 4;    // the base class and colour classes 1..3
constexpr int kLotCalibres = 12;
constexpr int kLotExits = 30;

// How a lot ended. The texts are what the database and the packhouse server store.
enum class LotClosingKind {
    ByOperator,   // "operatore": "&Fine Partita"
    ByCountdown,  // "cassone": a bin's unload countdown ran out
    AtExit,       // "uscita": the exit brought a continued note up to date
    FromArchive,  // "archivio": rebuilt from a note of "bolle.dat", with what the note tells
};

std::string_view ClosingKindText(LotClosingKind kind);
std::optional<LotClosingKind> ClosingKindFromText(std::string_view text);

// Local times as "YYYY-MM-DD HH:MM:SS", which sort as they read; empty when unknown.
struct ClosedLot {
    std::string LotUid;  // made when the lot is recorded; the key on the packhouse server
    std::string StartedAt;
    std::string ClosedAt;
    LotClosingKind Closing = LotClosingKind::ByOperator;
    int NoteRecord = 0;  // the record of "bolle.dat" it was stored under; 0 not archived
    // The lot header ("Dati Bolla"), UTF-8.
    std::string NoteNumber;
    std::string ProducerCode;
    std::string ProducerName;
    std::string Remark;
    std::string BinCode;  // the bin whose unload ended it; empty for none
    int WorkProgram = 0;
    std::string WorkProgramName;
    int AccountingProgram = 0;
    std::string AccountingProgramName;
    // Grams, the unit's weight multiplier applied; [class][calibre or exit], 0-based.
    std::array<std::array<long long, kLotCalibres>, kLotClasses> CalibreGrams{};
    std::array<std::array<long long, kLotExits>, kLotClasses> ExitPieces{};
    long long TotalGrams = 0;  // every calibre of every class
    long long TotalPieces = 0;
    long long BenchWasteGrams = 0;
    long long SelectionWasteGrams = 0;
    double HourlyQuintals = 0;  // the production measure at the close
    double CostPerKgLire = 0;   // 0 when no cost was measured
};

}  // namespace ortavel
