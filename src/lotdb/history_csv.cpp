/*
 * Turns closed lots into the history CSV. Header names the columns, Line writes one lot in the
 * same column order, and HistoryCsv joins them through ItalianCsv. WriteHistoryCsv passes the text
 * to WriteCsvFile. Weights are written as kilograms with a comma and three decimals.
 */
#include "lotdb/history_csv.h"

#include <cstdlib>

namespace ortavel {

namespace {

std::string Header()
{
    std::string header =
        "Chiusa il;Aperta il;Chiusura;Bolla;N. bolla;Produttore;Nome produttore;Note;Cassone;"
        "Programma;Nome programma;Programma contabile;Nome programma contabile;Kg";
    // One column per calibre, numbered from 1 in the name, matching the calibre columns Line
    // writes.
    for (int calibre = 1; calibre <= kLotCalibres; ++calibre) {
        header += ";Kg cal. " + std::to_string(calibre);
    }
    header += ";Scarto banchi kg;Scarto selezione kg;Pezzi;Q.li/ora;Costo/kg lire";
    return header;
}

std::string Kilograms(long long grams)
{
    // Whole part and remainder are both taken positive and the sign is written once: -1500 g gives
    // 1 and 500, so "-1,500", and -250 g gives "-0,250".
    const long long whole = std::llabs(grams / 1000);
    const long long rest = std::llabs(grams % 1000);
    std::string text = (grams < 0 ? "-" : "") + std::to_string(whole) + ",";
    const std::string decimals = std::to_string(rest);
    // Pads the remainder to three digits, so 1005 g gives "1,005".
    return text + std::string(3 - decimals.size(), '0') + decimals;
}

std::string Line(const ClosedLot& lot)
{
    // A NoteRecord of 0 means the lot was not archived, and that column is left empty.
    std::string line = CsvTime(lot.ClosedAt) + ";" + CsvTime(lot.StartedAt) + ";" +
                       std::string(ClosingKindText(lot.Closing)) + ";" +
                       (lot.NoteRecord > 0 ? std::to_string(lot.NoteRecord) : "") + ";" +
                       CsvField(lot.NoteNumber) + ";" + CsvField(lot.ProducerCode) + ";" +
                       CsvField(lot.ProducerName) + ";" + CsvField(lot.Remark) + ";" +
                       CsvField(lot.BinCode) + ";" + std::to_string(lot.WorkProgram) + ";" +
                       CsvField(lot.WorkProgramName) + ";" + std::to_string(lot.AccountingProgram) +
                       ";" + CsvField(lot.AccountingProgramName) + ";" + Kilograms(lot.TotalGrams);
    // Each calibre's column sums that calibre over every class, so the base class is not shown
    // apart.
    for (int calibre = 0; calibre < kLotCalibres; ++calibre) {
        long long grams = 0;
        for (const auto& calibres : lot.CalibreGrams) {
            grams += calibres[calibre];
        }
        line += ";" + Kilograms(grams);
    }
    // Per-exit pieces are not written; only the total pieces appear.
    return line + ";" + Kilograms(lot.BenchWasteGrams) + ";" +
           Kilograms(lot.SelectionWasteGrams) + ";" + std::to_string(lot.TotalPieces) + ";" +
           CsvDecimal(lot.HourlyQuintals, 2) + ";" + CsvDecimal(lot.CostPerKgLire, 2);
}

}  // namespace

std::string HistoryCsv(const std::vector<ClosedLot>& lots)
{
    ItalianCsv csv(Header());
    for (const ClosedLot& lot : lots) {
        csv.AddLine(Line(lot));
    }
    return csv.Text();
}

void WriteHistoryCsv(const std::filesystem::path& file, const std::vector<ClosedLot>& lots)
{
    WriteCsvFile(file, HistoryCsv(lots));
}

}  // namespace ortavel
