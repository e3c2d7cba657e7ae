#include "lotdb/history_csv.h"

#include <charconv>
#include <cstdlib>

#include "platform/files.h"

namespace ortavel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string Header()
{
    std::string header =
        "Chiusa il;Aperta il;Chiusura;Bolla;N. bolla;Produttore;Nome produttore;Note;Cassone;"
        "Programma;Nome programma;Programma contabile;Nome programma contabile;Kg";
    for (int calibre = 1; calibre <= kLotCalibres; ++calibre) {
        header += ";Kg cal. " + std::to_string(calibre);
    }
    header += ";Scarto banchi kg;Scarto selezione kg;Pezzi;Q.li/ora;Costo/kg lire";
    return header;
}

// A text field, in quotes when it holds what would otherwise split it.
std::string Field(std::string_view text)
{
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// "YYYY-MM-DD HH:MM:SS" as "dd/mm/yyyy hh:mm"; anything else as it is.
std::string Time(const std::string& time)
{
    if (time.size() < 16 || time[4] != '-' || time[7] != '-' || time[10] != ' ') {
        return Field(time);
    }
    return time.substr(8, 2) + "/" + time.substr(5, 2) + "/" + time.substr(0, 4) + " " +
           time.substr(11, 5);
}

std::string Kilograms(long long grams)
{
    const long long whole = std::llabs(grams / 1000);
    const long long rest = std::llabs(grams % 1000);
    std::string text = (grams < 0 ? "-" : "") + std::to_string(whole) + ",";
    const std::string decimals = std::to_string(rest);
    return text + std::string(3 - decimals.size(), '0') + decimals;
}

std::string Decimal(double value, int decimals)
{
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string result(text, error == std::errc() ? end : text);
    for (char& c : result) {
        if (c == '.') {
            c = ',';
        }
    }
    return result;
}

std::string Line(const ClosedLot& lot)
{
    std::string line = Time(lot.ClosedAt) + ";" + Time(lot.StartedAt) + ";" +
                       std::string(ClosingKindText(lot.Closing)) + ";" +
                       (lot.NoteRecord > 0 ? std::to_string(lot.NoteRecord) : "") + ";" +
                       Field(lot.NoteNumber) + ";" + Field(lot.ProducerCode) + ";" +
                       Field(lot.ProducerName) + ";" + Field(lot.Remark) + ";" +
                       Field(lot.BinCode) + ";" + std::to_string(lot.WorkProgram) + ";" +
                       Field(lot.WorkProgramName) + ";" + std::to_string(lot.AccountingProgram) +
                       ";" + Field(lot.AccountingProgramName) + ";" + Kilograms(lot.TotalGrams);
    for (int calibre = 0; calibre < kLotCalibres; ++calibre) {
        long long grams = 0;
        for (const auto& calibres : lot.CalibreGrams) {
            grams += calibres[calibre];
        }
        line += ";" + Kilograms(grams);
    }
    return line + ";" + Kilograms(lot.BenchWasteGrams) + ";" +
           Kilograms(lot.SelectionWasteGrams) + ";" + std::to_string(lot.TotalPieces) + ";" +
           Decimal(lot.HourlyQuintals, 2) + ";" + Decimal(lot.CostPerKgLire, 2);
}

}  // namespace

std::string HistoryCsv(const std::vector<ClosedLot>& lots)
{
    std::string csv(kByteOrderMark);
    csv += Header();
    csv += kLineEnd;
    for (const ClosedLot& lot : lots) {
        csv += Line(lot);
        csv += kLineEnd;
    }
    return csv;
}

void WriteHistoryCsv(const std::filesystem::path& file, const std::vector<ClosedLot>& lots)
{
    try {
        ReplaceFileAtomically(file, HistoryCsv(lots));
    } catch (const FileError& error) {
        throw HistoryCsvError("Impossibile scrivere il file \"" + file.filename().string() +
                              "\": " + error.what());
    }
}

}  // namespace ortavel
