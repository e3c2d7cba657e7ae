/*
 * Checks the delivery-note layout against the fixed-pitch measure, so every position is plain
 * arithmetic: a text of n characters at size s is n*s wide, right-aligned texts end at 900 and
 * centred ones are split around 500. Each test starts from the fully filled lot that Lot builds
 * and changes one input. It then lays the page out through Layout and reads the operations back by
 * type, position or text. Together the tests pin the order of the sections, the rules around each
 * banner, the widths and padding of the fields, the optional cost block and the progress steps the
 * page records.
 */
#include "reports/note_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/text.h"
#include "reports/report_fixture.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using report_tests::All;
using report_tests::Drawn;
using report_tests::ExpectPlaced;
using report_tests::FixedPitchMeasure;
using report_tests::FontSizes;
using report_tests::LineAt;
using report_tests::Placed;
using report_tests::Prints;
using report_tests::RuleHeights;
using report_tests::TextsOf;

// A lot with every field filled; font size 10, so the body is at 14, the company lines at 21
// and the banners at 16 (lines 28, 42 and 32 high with the fixed measure).
NoteReportInput Lot()
{
    NoteReportInput input;
    input.RegistrationNumber = 42;
    input.Company = {"AZIENDA AGRICOLA", "VIA DEI CAMPI 1", "CESENA", "TEL. 0547"};
    input.NoteDateTime = {2024, 3, 5, 7, 8, 9};
    input.NoteNumber = "123";
    input.ProducerCode = "P001";
    input.ProducerName = "ROSSI MARIO";
    input.Remark = "CONSEGNA";
    input.ProgramNumber = " 7";
    input.ProgramDescription = "MELE GRANDI";
    // Each of the kReportGradeCount rows gets a distinct name and limits so that a row can be
    // found by its text; grade 1 gives "CAL1" with limits "10" and "20", which print as "10-20".
    for (int grade = 1; grade <= kReportGradeCount; ++grade) {
        NoteReportGrade& row = input.Grades[static_cast<std::size_t>(grade - 1)];
        row.Name = "CAL" + std::to_string(grade);
        row.Lower = std::to_string(grade * 10);
        row.Upper = std::to_string(grade * 10 + 10);
        row.Total = "12,3";
        row.Percentage = "12,34";
    }
    input.Lavorato = "98,7";
    input.LavoratoP = "98,70";
    input.Pesato = "1,0";
    input.PesatoP = "1,00";
    input.NonPesato = "0,3";
    input.NonPesatoP = "0,30";
    input.Totale = "100,0";
    input.ProductionText = "Produzione: 1000 Kg/h";
    input.CostPerKgText = "Costo al Kg. ";
    input.LireText = "L.     45";
    input.EuroText = "€.      0,023"_cp;
    // With PrintGrams set, the grade rows carry the limits column and the "Peso" head; the options
    // test below switches it off.
    input.PrintGrams = true;
    input.PrintFont.Size = 10;
    return input;
}

ReportDocument Layout(const NoteReportInput& input)
{
    // Always the fixed-pitch measure, so the tests can compare exact coordinates.
    return NoteReportLayout(input, FixedPitchMeasure());
}

TEST(NoteReportLayout, PlacesEveryPartOfThePage)
{
    const ReportDocument page = Layout(Lot());
    // Worked positions: the first company line is at 240 and the fourth is 3 * 42 lower at 366;
    // the 23-character date is right-aligned to 900 - 322 = 578; the 17-character banner at size
    // 16 is 272 wide and starts at 364; grade row 12 is eleven 28-high lines below row 1 at 934.
    const std::vector<Placed> expected = {
        {"AZIENDA AGRICOLA", 110, 240},
        {"TEL. 0547", 110, 366},
        {" 05/03/2024   07:08:09 ", 900 - 23 * 14, 468},
        {"-> LAVORAZIONE <-", 500 - 17 * 16 / 2, 501},
        {"* DATI di LAVORAZIONE  *", 110, 561},
        {"Bolla Ritiro n. :    123", 900 - 24 * 14, 561},
        {"Registrazione n. :     42", 900 - 25 * 14, 589},
        {"Produttore", 110, 645},
        {"-> RIPARTIZIONE CALIBRI <-", 500 - 26 * 16 / 2, 790},
        {"PROGRAMMA N. :  7 - MELE GRANDI", 500 - 31 * 14 / 2, 850},
        {"Descr.", 188, 906},
        {"Peso", 308, 906},
        {"Totali", 660, 906},
        {"Perc.", 788, 906},
        {"12", 140, 934 + 11 * 28},
        {"-> TOTALI FINALI <-", 500 - 19 * 16 / 2, 1303},
        {"Lavorato        : ", 404, 1391},
        {"TOTALE          : ", 404, 1475},
        {"-> COSTI <-", 500 - 11 * 16 / 2, 1536},
        {"Produzione: 1000 Kg/h", 110, 1596},
        {"Costo al Kg. ", 110, 1624},
        {"L.     45", 260, 1624},
    };
    ExpectPlaced(page, expected);

    // Each banner sits between two rules. For example, a rule at 496, the banner 5 lower at 501,
    // and the next rule one 32-high banner line lower at 533. The body text then starts 28 below,
    // at 561. The same pattern holds at 785/790/822, 1298/1303/1335 and 1531/1536/1568.
    EXPECT_EQ(RuleHeights(page), (std::vector<int>{496, 533, 785, 822, 1298, 1335, 1531, 1568}));

    // Body 14, company 21, body again, then four banner/body pairs of 16 and 14, and finally back
    // to the input's own size 10.
    EXPECT_EQ(FontSizes(page), (std::vector<int>{14, 21, 14, 16, 14, 16, 14, 16, 14, 16, 14, 10}));
}

TEST(NoteReportLayout, GradeAndTotalRowsFollowTheWeightOptions)
{
    // Each case sets the two weight options and the first grade's total, and gives the expected
    // texts of grade row 1 (y 934) and of the "Lavorato" row (y 1391).
    struct Case {
        bool PrintGrams;
        bool TotalsInGrams;
        std::string Total;
        std::vector<std::string> FirstRow;
        std::vector<std::string> WorkedRow;
    };
    // In kilograms a weight is right-aligned to 8 characters and followed by " kg". In grams the
    // grade total passes through as given, so "   12340" and "12340" both keep their form, and "
    // gr" is appended. Percentages are right-aligned to 6 characters and followed by " %". Without
    // PrintGrams the limits column disappears.
    const std::vector<Case> cases = {
        {true,
         false,
         "12,3",
         {" 1", "CAL1", "10-20", "    12,3 kg", " 12,34 %"},
         {"Lavorato        : ", "    98,7 kg", " 98,70 %"}},
        {false,
         false,
         "12,3",
         {" 1", "CAL1", "    12,3 kg", " 12,34 %"},
         {"Lavorato        : ", "    98,7 kg", " 98,70 %"}},
        {true,
         true,
         "   12340",
         {" 1", "CAL1", "10-20", "   12340 gr", " 12,34 %"},
         {"Lavorato        : ", "98,7 gr", " 98,70 %"}},
        {true,
         true,
         "12340",
         {" 1", "CAL1", "10-20", "12340 gr", " 12,34 %"},
         {"Lavorato        : ", "98,7 gr", " 98,70 %"}},
    };
    for (const Case& test : cases) {
        NoteReportInput input = Lot();
        input.PrintGrams = test.PrintGrams;
        input.TotalsInGrams = test.TotalsInGrams;
        input.Grades[0].Total = test.Total;
        const ReportDocument page = Layout(input);
        SCOPED_TRACE(test.Total + (test.PrintGrams ? " with weights" : " without weights"));
        EXPECT_EQ(LineAt(page, 934), test.FirstRow);
        EXPECT_EQ(LineAt(page, 1391), test.WorkedRow);
        EXPECT_EQ(Prints(page, "Peso"), test.PrintGrams);
        // The grand total line at 1475 carries only its label and value, whatever the options.
        EXPECT_EQ(LineAt(page, 1475).size(), 2U) << "the grand total has no percentage";
        for (int grade = 1; grade <= kReportGradeCount; ++grade) {
            EXPECT_TRUE(Prints(page, "CAL" + std::to_string(grade)));
        }
    }
}

TEST(NoteReportLayout, RegistrationBelowOnePrintsDashes)
{
    // Numbers below 1, zero included, print as "---". Others are right-aligned to 6 characters,
    // and 123456 fills the field exactly.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Registrazione n. : ---"},
        {-3, "Registrazione n. : ---"},
        {1, "Registrazione n. :      1"},
        {123456, "Registrazione n. : 123456"},
    };
    for (const auto& [registration, text] : cases) {
        NoteReportInput input = Lot();
        input.RegistrationNumber = registration;
        const DrawText drawn = Drawn(Layout(input), text);
        // The line always ends at the right edge 900; for example, 25 characters at 14 start at
        // 550.
        EXPECT_EQ(drawn.X, 900 - static_cast<int>(text.size()) * 14) << text;
    }
}

TEST(NoteReportLayout, ProducerFieldsAreCutToTheRecordWidthsButTheRemarkIsNot)
{
    // The code is cut to 4 characters and padded on the right to 20. The name is cut to its first
    // 20 characters. The 35-character remark is printed whole.
    NoteReportInput input = Lot();
    input.ProducerCode = "ABCDEFG";
    input.ProducerName = "FRATELLI BIANCHI E FIGLIO";      // 25 characters
    input.Remark = "RITIRO CON CASSONI DEL PRODUTTORE 1";  // 35 characters
    const ReportDocument page = Layout(input);
    // The producer lines follow the "Produttore" head at 645, one 28-high line apart: 673, 701 and
    // 729.
    EXPECT_EQ(LineAt(page, 673), (std::vector<std::string>{"Codice      : ABCD                "}));
    EXPECT_EQ(LineAt(page, 701), (std::vector<std::string>{"Descrizione : FRATELLI BIANCHI E F"}));
    EXPECT_EQ(LineAt(page, 729),
              (std::vector<std::string>{"Note        : RITIRO CON CASSONI DEL PRODUTTORE 1"}));

    input.ProducerName = "ROSSI";
    input.Remark = "BREVE";
    const ReportDocument shortTexts = Layout(input);
    // Short texts are right-aligned: the name "ROSSI" ends a 20-character field, and the remark
    // ends a wider one.
    EXPECT_TRUE(Prints(shortTexts, "Descrizione :                ROSSI"));
    EXPECT_TRUE(Prints(shortTexts, "Note        :                          BREVE"));
}

TEST(NoteReportLayout, CostBlockOnlyWithACostText)
{
    struct Case {
        std::string CostPerKg;
        std::string Lire;
        bool Block;
    };
    // The block appears when either the per-kilo text or the lire text is non-empty; the euro text
    // is set to match each case.
    const std::vector<Case> cases = {
        {"", "", false},
        {"Costo al Kg. ", "", true},
        {"", "L.     45", true},
    };
    for (const Case& test : cases) {
        NoteReportInput input = Lot();
        input.CostPerKgText = test.CostPerKg;
        input.LireText = test.Lire;
        input.EuroText = test.Block ? "€.      0,023"_cp : "";
        const ReportDocument page = Layout(input);
        SCOPED_TRACE(test.CostPerKg + "|" + test.Lire);
        EXPECT_EQ(Prints(page, "-> COSTI <-"), test.Block);
        // Without the block, the production line moves up to 1531, where the cost banner's first
        // rule would have been, and the two cost rules go, leaving 6 rules instead of 8.
        EXPECT_EQ(Drawn(page, "Produzione: 1000 Kg/h").Y, test.Block ? 1596 : 1531);
        EXPECT_EQ(All<DrawRule>(page).size(), test.Block ? 8U : 6U);
    }
    NoteReportInput withoutCosts = Lot();
    withoutCosts.CostPerKgText.clear();
    withoutCosts.LireText.clear();
    withoutCosts.EuroText.clear();
    // Without the cost block, the production line is the last text drawn on the page.
    EXPECT_EQ(TextsOf(Layout(withoutCosts)).back(), "Produzione: 1000 Kg/h");
}

TEST(NoteReportLayout, TwentyProgressStepsAsThePageIsDrawn)
{
    const ReportDocument page = Layout(Lot());
    std::vector<std::string> progress;
    for (const ReportProgress& step : All<ReportProgress>(page)) {
        progress.push_back(step.Text);
    }
    // Twenty steps of 5 %, each number right-aligned to 3 characters: "  5", " 50", "100". The
    // ASSERT stops the test before the indexing below if the count differs.
    ASSERT_EQ(progress.size(), 20U);
    EXPECT_EQ(progress.front(), "Stampa Bolla   5 %");
    EXPECT_EQ(progress[9], "Stampa Bolla  50 %");
    EXPECT_EQ(progress.back(), "Stampa Bolla 100 %");

    // The first step follows the company lines; the last follows the last text.
    const auto& operations = page.Operations;
    const auto first = std::find_if(operations.begin(), operations.end(), [](const auto& op) {
        return std::holds_alternative<ReportProgress>(op);
    });
    ASSERT_NE(first, operations.begin());
    // Exactly one other operation lies between the fourth company line and the first progress
    // step.
    EXPECT_EQ(std::get<DrawText>(*(first - 2)).Text, "TEL. 0547");
    // The 100 % step is the last operation but one.
    EXPECT_TRUE(std::holds_alternative<ReportProgress>(operations[operations.size() - 2]));
}

}  // namespace
}  // namespace ortavel
