/*
 * Lays out a collection note as one report page, from a NoteReportInput and a text measure.
 * NoteReportLayout builds a NotePage whose Draw calls the sections in a fixed order: company
 * lines, date, title banner, note numbers, producer, grade table, final totals, costs. All of them
 * write through the same PageWriter, so each one starts where the last left off and changes the
 * font size that later sections inherit. Most sections end by calling StepDone, which advances a
 * progress percentage. Draw finally gives back the starting size and returns the finished
 * document.
 */
#include "reports/note_report.h"

#include <cstddef>
#include <string_view>

#include "base/formats.h"

namespace ortavel {

namespace {

constexpr int kTop = 240;
constexpr int kDateGap = 60;
constexpr int kGapAfterRule = 5;
constexpr int kProgressSteps = 20;

// The font sizes of the page, from the report font's size F.
struct NoteFontSizes {
    int Start;    // F, given back at the end
    int Body;     // S1 = F * 14 / 10
    int Company;  // S1 * 15 / 10
    int Banner;   // S1 * 12 / 10
};

// Integer arithmetic truncates at each step. For example, a report font of size 10 gives a body of
// 14, a company size of 14 * 15 / 10 = 21 and a banner size of 14 * 12 / 10 = 16 (16.8 cut down).
NoteFontSizes FontSizesFor(int size)
{
    const int body = size * 14 / 10;
    return {size, body, body * 15 / 10, body * 12 / 10};
}

// The parts of the page share the writer, the sizes and the count of progress steps shown.
class NotePage {
public:
    NotePage(const NoteReportInput& input, const TextMeasure& measure)
        : input_(input), sizes_(FontSizesFor(input.PrintFont.Size)), page_(measure, kTop)
    {
    }

    // Must be called only once per NotePage, because it finishes the writer and the progress
    // counter is never reset.
    ReportDocument Draw();

private:
    void StepDone();
    void CompanyLines();
    void DateLine();
    void Banner(std::string_view text);
    void NoteNumbers();
    void Producer();
    void GradeHeads();
    void GradeRow(std::size_t index);
    void FinalTotals();
    void Costs();
    std::string Quantity(std::string_view total) const;

    const NoteReportInput& input_;
    NoteFontSizes sizes_;
    PageWriter page_;
    int step_ = 0;
};

ReportDocument NotePage::Draw()
{
    CompanyLines();
    DateLine();
    Banner("-> " + input_.Title + " <-");
    page_.NewLines(1);
    // This step counts the date and title banner together as one progress step.
    StepDone();
    NoteNumbers();
    Producer();
    GradeHeads();
    for (std::size_t index = 0; index < input_.Grades.size(); ++index) {
        GradeRow(index);
    }
    FinalTotals();
    Costs();
    // Puts the writer back at the report font's own size, so that the caller gets back the size it
    // passed in.
    page_.SetSize(sizes_.Start);
    return page_.Finish();
}

void NotePage::StepDone()
{
    ++step_;
    // Each step is worth 5 %. Steps run one each for the company lines, date, title, note numbers,
    // producer, grade heads and each grade row, then the totals and costs. That is 8 plus the
    // number of grades, so with 12 grades the last step shows 100 %.
    page_.Progress("Stampa Bolla " + RightAlignedNumber(step_ * 100 / kProgressSteps, 3) + " %");
}

void NotePage::CompanyLines()
{
    page_.SetSize(sizes_.Body);
    page_.SetSize(sizes_.Company);
    for (const std::string& line : input_.Company) {
        page_.PlainText(line);
        page_.NewLines(1);
    }
    page_.SetSize(sizes_.Body);
    StepDone();
}

// The date stands 60 below the company lines, on the right.
void NotePage::DateLine()
{
    page_.MoveDown(kDateGap);
    page_.RightAlignedText(" " + ShortDate(input_.NoteDateTime) + "  " + " " +
                           LongTime(input_.NoteDateTime) + " ");
    page_.NewLines(1);
    StepDone();
}

// A banner between two rules, a size larger than the body.
void NotePage::Banner(std::string_view text)
{
    page_.Rule();
    page_.MoveDown(kGapAfterRule);
    page_.SetSize(sizes_.Banner);
    page_.CentredText(text);
    page_.NewLines(1);
    page_.SetSize(sizes_.Body);
    page_.Rule();
}

void NotePage::NoteNumbers()
{
    page_.PlainText("* DATI di LAVORAZIONE  *");
    page_.RightAlignedText("Bolla Ritiro n. : " + RightAligned(input_.NoteNumber, 6));
    page_.NewLines(1);
    // A registration number below 1, such as 0, prints as "---" rather than as a number.
    const std::string registration = input_.RegistrationNumber < 1
                                         ? std::string("---")
                                         : RightAlignedNumber(input_.RegistrationNumber, 6);
    page_.RightAlignedText("Registrazione n. : " + registration);
    page_.NewLines(2);
    StepDone();
}

// The code and the name are cut to the widths of the archive record; the remark is printed
// whole.
void NotePage::Producer()
{
    page_.PlainText("Produttore");
    page_.NewLines(1);
    page_.PlainText("Codice      : " + LeftAligned(FirstCharacters(input_.ProducerCode, 4), 20));
    page_.NewLines(1);
    page_.PlainText("Descrizione : " + RightAligned(FirstCharacters(input_.ProducerName, 20), 20));
    page_.NewLines(1);
    page_.PlainText("Note        : " + RightAligned(input_.Remark, 30));
    page_.NewLines(2);
    StepDone();
}

void NotePage::GradeHeads()
{
    Banner("-> RIPARTIZIONE CALIBRI <-");
    page_.NewLines(1);
    page_.CentredText("PROGRAMMA N. : " + input_.ProgramNumber + " - " + input_.ProgramDescription);
    page_.NewLines(2);
    page_.TextAtColumn(11, "Descr.");
    // The weight column and its range values in GradeRow both depend on PrintGrams, so the header
    // and the rows stay aligned.
    if (input_.PrintGrams) {
        page_.TextAtColumn(26, "Peso");
    }
    page_.TextAtColumn(70, "Totali");
    page_.TextAtColumn(86, "Perc.");
    page_.NewLines(1);
    StepDone();
}

void NotePage::GradeRow(std::size_t index)
{
    const NoteReportGrade& grade = input_.Grades[index];
    // Grade labels are numbered from 1, so the first grade, at index 0, gets GradeLabel(1).
    page_.TextAtColumn(5, GradeLabel(static_cast<int>(index) + 1));
    page_.TextAtColumn(11, grade.Name);
    if (input_.PrintGrams) {
        page_.TextAtColumn(25, grade.Lower + "-" + grade.Upper);
    }
    page_.TextAtColumn(65, Quantity(grade.Total));
    page_.TextAtColumn(85, RightAligned(grade.Percentage, 6) + " %");
    page_.NewLines(1);
    StepDone();
}

void NotePage::FinalTotals()
{
    page_.NewLines(1);
    Banner("-> TOTALI FINALI <-");
    page_.NewLines(2);
    struct TotalRow {
        std::string_view Label;
        const std::string& Total;
        const std::string& Percentage;
    };
    // The rows hold references into input_, which outlives this loop, so no strings are copied.
    const TotalRow rows[] = {
        {"Lavorato        : ", input_.Lavorato, input_.LavoratoP},
        {"Scarto Banchi   : ", input_.Pesato, input_.PesatoP},
        {"Scarto Selezione: ", input_.NonPesato, input_.NonPesatoP},
    };
    for (const TotalRow& row : rows) {
        page_.TextAtColumn(38, row.Label);
        page_.TextAtColumn(65, Quantity(row.Total));
        page_.TextAtColumn(85, RightAligned(row.Percentage, 6) + " %");
        page_.NewLines(1);
    }
    // The grand total row has a total but no percentage column.
    page_.TextAtColumn(38, "TOTALE          : ");
    page_.TextAtColumn(65, Quantity(input_.Totale));
    page_.NewLines(2);
    StepDone();
}

void NotePage::Costs()
{
    // The "COSTI" banner is drawn only when there is a cost per kg or lire text. The production
    // and euro lines below are written either way, even when they are empty.
    if (!input_.CostPerKgText.empty() || !input_.LireText.empty()) {
        Banner("-> COSTI <-");
        page_.NewLines(1);
    }
    page_.PlainText(input_.ProductionText);
    page_.NewLines(1);
    page_.PlainText(input_.CostPerKgText);
    page_.TextAtColumn(20, input_.LireText);
    page_.NewLines(1);
    page_.TextAtColumn(20, input_.EuroText);
    StepDone();
}

// Grams as the view shows them; kilograms lined up in a column.
std::string NotePage::Quantity(std::string_view total) const
{
    // When totals are in grams, the value is passed through with " gr" appended. Otherwise it is
    // right-aligned to 8 characters before " kg".
    return input_.TotalsInGrams ? std::string(total) + " gr" : RightAligned(total, 8) + " kg";
}

}  // namespace

ReportDocument NoteReportLayout(const NoteReportInput& input, const TextMeasure& measure)
{
    return NotePage(input, measure).Draw();
}

}  // namespace ortavel
