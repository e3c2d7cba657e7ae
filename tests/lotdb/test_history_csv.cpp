/*
 * Checks the CSV export of closed lots by parsing the HistoryCsv text back with SpreadsheetRows,
 * as a spreadsheet would read it. It then compares the header, the text cells and the figures,
 * which use a decimal comma. WriteHistoryCsv must leave exactly the HistoryCsv text in place of an
 * older file, and must throw HistoryCsvError with an Italian message when the folder is missing.
 */
#include "lotdb/history_csv.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <utility>

#include "lotdb/spreadsheet_rows.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::kBom;
using testing::SpreadsheetRows;

// Reads a figure written with a decimal comma, as "37,46" becomes "37.46" and then 37.46; a dot
// already in the text fails the test, so a figure printed with a dot cannot pass by accident.
double CommaNumber(const std::string& text)
{
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    return std::stod(dotted);
}

// The texts carry a semicolon, double quotes, a CRLF and accented letters, which the CSV has to
// quote for the cells to come back whole; the total is 1500 + 7 + 123456789 grams.
ClosedLot SampleLot()
{
    ClosedLot lot;
    lot.StartedAt = "2026-03-05 07:05:09";
    lot.ClosedAt = "2026-03-05 11:48:59";
    lot.Closing = LotClosingKind::ByCountdown;
    lot.NoteRecord = 17;
    lot.NoteNumber = "0042";
    lot.ProducerCode = "P;01";
    lot.ProducerName = "Coop \"La Pesca\"; Soc. agricola";
    lot.Remark = "più rosse\r\nseconda riga";
    lot.BinCode = "8001234567890";
    lot.WorkProgram = 5;
    lot.WorkProgramName = "NETTARINE";
    lot.AccountingProgram = 12;
    lot.AccountingProgramName = "CONTO ÈSTATE";
    lot.CalibreGrams[0][0] = 1500;
    lot.CalibreGrams[2][0] = 7;
    lot.CalibreGrams[3][11] = 123456789;
    lot.TotalGrams = 123458296;
    lot.BenchWasteGrams = 50;
    lot.SelectionWasteGrams = 0;
    lot.TotalPieces = 4321;
    lot.HourlyQuintals = 37.456;
    lot.CostPerKgLire = 150.5;
    return lot;
}

TEST(HistoryCsvTest, ASpreadsheetReadsTheColumnsAndTheFiguresBack)
{
    ClosedLot unknownStart;
    unknownStart.ClosedAt = "2026-03-06 23:59:00";
    unknownStart.Closing = LotClosingKind::FromArchive;
    unknownStart.TotalGrams = -250;
    unknownStart.ProducerName = "Bianchi";

    const auto rows = SpreadsheetRows(HistoryCsv({SampleLot(), unknownStart}));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string>& header = rows[0];
    // 31 columns: 13 texts, the total in kg at 13, the 12 calibres at 14 to 25, then bench waste,
    // selection waste, pieces, hourly quintals and cost.
    ASSERT_EQ(header.size(), 31u);
    EXPECT_EQ(header[0], "Chiusa il");
    EXPECT_EQ(header[13], "Kg");
    EXPECT_EQ(header[14], "Kg cal. 1");
    EXPECT_EQ(header[25], "Kg cal. 12");
    EXPECT_EQ(header[30], "Costo/kg lire");

    const std::vector<std::string>& lot = rows[1];
    ASSERT_EQ(lot.size(), header.size());
    // Times lose their seconds and switch to day/month/year order, and ByCountdown reads
    // "cassone".
    const std::vector<std::string> texts(lot.begin(), lot.begin() + 13);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "05/03/2026 11:48", "05/03/2026 07:05", "cassone", "17", "0042", "P;01",
                         "Coop \"La Pesca\"; Soc. agricola", "più rosse\r\nseconda riga",
                         "8001234567890", "5", "NETTARINE", "12", "CONTO ÈSTATE"}));
    EXPECT_EQ(lot[13], "123458,296");
    // A calibre column adds that calibre over the classes: 1500 + 7 grams give 1,507 kg, with
    // three decimals.
    EXPECT_EQ(lot[14], "1,507");
    EXPECT_EQ(lot[15], "0,000");
    EXPECT_EQ(lot[25], "123456,789");
    EXPECT_EQ(lot[26], "0,050");
    EXPECT_EQ(lot[27], "0,000");
    EXPECT_EQ(lot[28], "4321");
    // 37.456 quintals come back as 37.46, so the column keeps two decimals.
    EXPECT_DOUBLE_EQ(CommaNumber(lot[29]), 37.46);
    EXPECT_DOUBLE_EQ(CommaNumber(lot[30]), 150.5);

    // For the second lot, an empty start gives an empty cell, FromArchive reads "archivio", and
    // -250 grams keep their sign as -0,250.
    const std::vector<std::string>& second = rows[2];
    EXPECT_EQ(second[0], "06/03/2026 23:59");
    EXPECT_EQ(second[1], "");
    EXPECT_EQ(second[2], "archivio");
    EXPECT_EQ(second[3], "") << "a lot never archived names no note";
    EXPECT_EQ(second[13], "-0,250");
}

// With no lots the text still opens with kBom and holds only the header row, ending in CRLF.
TEST(HistoryCsvTest, NoLotsGiveTheHeaderAlone)
{
    const std::string csv = HistoryCsv({});
    EXPECT_TRUE(csv.starts_with(kBom));
    EXPECT_TRUE(csv.ends_with("Costo/kg lire\r\n"));
    EXPECT_EQ(SpreadsheetRows(csv).size(), 1u);
}

// The old content is replaced, not appended to, and the error message starts by naming the file.
TEST(HistoryCsvTest, TheFileIsWrittenWholeOrAnItalianErrorSaysWhy)
{
    testing::TempFolder folder;
    folder.Write("storico.csv", "vecchio");
    WriteHistoryCsv(folder / "storico.csv", {SampleLot()});
    EXPECT_EQ(folder.Read("storico.csv"), HistoryCsv({SampleLot()}));

    try {
        WriteHistoryCsv(folder / "manca" / "storico.csv", {SampleLot()});
        FAIL() << "a missing folder was written";
    } catch (const HistoryCsvError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Impossibile scrivere il file \"storico.csv\""))
            << error.what();
    }
}

}  // namespace
}  // namespace ortavel
