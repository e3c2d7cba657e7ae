/*
 * Builds the archived delivery notes the demo ships from a fixed table, plus the lot in progress
 * for the first start. Built turns each NoteEntry into a DeliveryNote whose fields are all text:
 * the program number zero-filled, grams as plain numbers, and the lot total in rounded kilograms.
 * DemoNotes keeps the table's order. DemoLotInProgress fills only a lot header and copies it into
 * a note whose weighed fields read zero.
 */
#include "demo_data/demo_notes.h"

#include <cstddef>
#include <numeric>
#include <string>
#include <string_view>

#include "base/formats.h"
#include "base/numbers.h"

namespace ortavel::sim {
namespace {

constexpr std::size_t kProgramDigits = 2;
constexpr double kGramsPerKilogram = 1000.0;

struct NoteEntry {
    int Program = 0;
    std::string_view Date;  // dd-mm-yy
    std::string_view Time;  // hh:mm, when the lot ended
    std::string_view Number;
    std::string_view ProducerCode;
    std::string_view ProducerName;
    std::string_view Remark;
    std::vector<long long> CalibreGrams;  // calibre 1 on; the rest stay empty
    long long BenchGrams = 0;             // already inside the calibres' grams
    long long SelectionGrams = 0;
};

// The machine counts grams, as the end of a lot stores them; the lot total is the whole
// kilograms of what was graded and what selection threw out.
DeliveryNote Built(const NoteEntry& entry)
{
    DeliveryNote note;
    // Two digits, matching kProgramDigits, so program 8 is written in a two-digit field.
    note.ProgramNumber = ZeroFilledNumber(entry.Program, kProgramDigits);
    note.NoteDate = entry.Date;
    note.NoteTime = entry.Time;
    note.NoteNumber = entry.Number;
    note.ProducerCode = entry.ProducerCode;
    note.ProducerName = entry.ProducerName;
    note.Remark = entry.Remark;
    // Calibres past the entry's list read "0" rather than staying empty.
    note.CalibreTotal.fill("0");
    for (std::size_t calibre = 0; calibre < entry.CalibreGrams.size(); ++calibre) {
        note.CalibreTotal[calibre] = std::to_string(entry.CalibreGrams[calibre]);
    }
    note.BenchReject = std::to_string(entry.BenchGrams);
    note.SelectionReject = std::to_string(entry.SelectionGrams);
    // Bench grams are not added here, since they already sit inside the calibres' grams, but
    // selection grams are. For the first entry, the calibres sum to 10921290 g; adding 312540 g
    // gives 11233830 g, which is 11233.83 kg and is written as 11234.
    const long long graded =
        std::accumulate(entry.CalibreGrams.begin(), entry.CalibreGrams.end(), 0LL);
    note.LotTotal = std::to_string(
        RoundHalfEven(static_cast<double>(graded + entry.SelectionGrams) / kGramsPerKilogram));
    return note;
}

// Listed in the order the lots ended, which DemoNotes keeps as the archive order. The program
// numbers refer to the demo's grading programs, and each calibre list is as long as that program's
// calibre rows.
const std::vector<NoteEntry> kNotes{
    {8,
     "12-02-26",
     "17:25",
     "27",
     "0031",
     "AGRUMI ETNA S.R.L.",
     "TAROCCO GALLO PIANA CATANIA",
     {1184350, 2406920, 3118470, 2561180, 1247760, 402610},
     86400,
     312540},
    {1,
     "14-07-26",
     "18:05",
     "112",
     "0014",
     "AZ. AGR. FERRARI L.",
     "ROYAL GLORY 1^ RACCOLTA",
     {214380, 602950, 1388410, 2247630, 2015870, 903240, 187520},
     64210,
     241880},
    {2,
     "28-07-26",
     "16:40",
     "118",
     "0022",
     "SOC. AGR. LE QUERCE",
     "BIG TOP",
     {158740, 511320, 1206880, 1874250, 1520610, 642970, 98430},
     51300,
     198760},
    {3,
     "20-08-26",
     "12:15",
     "131",
     "0009",
     "F.LLI RIGHI S.S.",
     "ANGELENO",
     {96420, 488730, 1102560, 1315840, 706290, 143170},
     22640,
     87910},
    {4,
     "15-09-26",
     "19:30",
     "156",
     "0014",
     "AZ. AGR. FERRARI L.",
     "GOLDEN DELICIOUS CLONE B",
     {702310, 1984650, 3106720, 2458930, 986140, 214580},
     118230,
     402760},
    {5,
     "22-10-26",
     "17:50",
     "171",
     "0040",
     "AZ. AGR. MONTANARI",
     "FUJI KIKU 8",
     {1148260, 2870410, 2634980, 1206750, 318440},
     96120,
     355270},
    {7,
     "12-11-26",
     "11:10",
     "188",
     "0022",
     "SOC. AGR. LE QUERCE",
     "CELLA 4 - GRADO BRIX 6,8",
     {201340, 386710, 702150, 1094280, 1318960, 1120430, 812690, 506820, 187260},
     41870,
     264390},
};

}  // namespace

std::vector<DeliveryNote> DemoNotes()
{
    std::vector<DeliveryNote> notes;
    // One note per table entry, in table order.
    for (const NoteEntry& entry : kNotes) {
        notes.push_back(Built(entry));
    }
    return notes;
}

// A lot of peaches under program 1, the program the simulated unit starts with.
DemoLot DemoLotInProgress()
{
    DemoLot lot;
    lot.AccountingProgram = 1;
    lot.Header = LotHeader{"0014", "AZ. AGR. FERRARI L.", "ROYAL GLORY 2^ RACCOLTA", "113"};
    // The note takes its producer, remark and number from the header, so the two agree. Its date
    // and time keep their defaults.
    lot.Note.ProducerCode = lot.Header.Code;
    lot.Note.ProducerName = lot.Header.Description;
    lot.Note.Remark = lot.Header.Note;
    lot.Note.NoteNumber = lot.Header.Number;
    // Nothing has been weighed yet, so every total starts as "0".
    lot.Note.CalibreTotal.fill("0");
    lot.Note.BenchReject = "0";
    lot.Note.SelectionReject = "0";
    return lot;
}

}  // namespace ortavel::sim
