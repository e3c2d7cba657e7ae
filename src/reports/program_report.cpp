/*
 * Lays out the program report as page operations and fills its input from the program editor.
 * FillFromEditor copies the program name and, for each grade row, the base class's name, weight
 * limits and ten exits. ProgramReportLayout hands that input to a ProgramPage, which writes
 * company lines, date, title, column heads and one row per grade, top to bottom, through a
 * PageWriter. The writer's y position and font size carry from each step to the next, so the steps
 * must run in Draw's order.
 */
#include "reports/program_report.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "base/formats.h"
#include "programs/new_program_model.h"

namespace ortavel {

namespace {

// The y of the first line, in the printer's units.
constexpr int kTop = 260;
constexpr int kGapAfterRule = 5;
// Percent of the printable width where the first exit column starts, for the heads and the grade
// rows alike.
constexpr int kExitsColumn = 42;

// Where each printed exit sits in the editor: class and column letter of the page that
// shows it.
struct ExitField {
    int ClassIndex;
    char Column;
};
// With colour pages, exits 1..4 come from class 0 columns a..d, exits 5..8 from class 1 a..d, and
// 9 and 10 from class 2 a and b.
constexpr std::array<ExitField, kReportExitCount> kColourPageExits{{{0, 'a'},
                                                                    {0, 'b'},
                                                                    {0, 'c'},
                                                                    {0, 'd'},
                                                                    {1, 'a'},
                                                                    {1, 'b'},
                                                                    {1, 'c'},
                                                                    {1, 'd'},
                                                                    {2, 'a'},
                                                                    {2, 'b'}}};

// exit is 0-based and must be below kReportExitCount. Without colour pages every exit is on class
// 0, in the column kExitColumns gives.
ExitField EditorExitField(std::size_t exit, bool colourPages)
{
    return colourPages ? kColourPageExits[exit] : ExitField{0, kExitColumns[exit]};
}

// Holds the input by reference, so the input must outlive Draw.
class ProgramPage {
public:
    ProgramPage(const ProgramReportInput& input, const TextMeasure& measure)
        : input_(input), page_(measure, kTop)
    {
    }

    ReportDocument Draw();

private:
    void CompanyLines(int bodySize);
    void DateLine();
    void ProgramLine();
    void Heads();
    void GradeRow(std::size_t index);

    const ProgramReportInput& input_;
    PageWriter page_;
};

ReportDocument ProgramPage::Draw()
{
    const int startSize = input_.PrintFont.Size;
    CompanyLines(startSize * 14 / 10);
    DateLine();
    ProgramLine();
    Heads();
    for (std::size_t index = 0; index < input_.Grades.size(); ++index) {
        GradeRow(index);
    }
    page_.NewLines(2);
    page_.Rule();
    page_.SetSize(startSize);
    return page_.Finish();
}

void ProgramPage::CompanyLines(int bodySize)
{
    page_.SetSize(bodySize);
    // Every company line is printed, and spaced, at one and a half times the body size.
    page_.SetSize(bodySize * 15 / 10);
    for (const std::string& line : input_.Company) {
        page_.PlainText(line);
        page_.NewLines(1);
    }
    page_.SetSize(bodySize);
}

void ProgramPage::DateLine()
{
    // The blanks pad the text off the right edge. The rule follows one line down, under the date.
    page_.RightAlignedText(" " + ShortDate(input_.Now) + "  " + LongTime(input_.Now) + " ");
    page_.NewLines(1);
    page_.Rule();
}

void ProgramPage::ProgramLine()
{
    page_.MoveDown(kGapAfterRule);
    // The number is padded to two characters, so program 7 prints as "PROGRAMMA N. :  7 - " and
    // its description.
    page_.CentredText("PROGRAMMA N. : " + RightAlignedNumber(input_.ProgramNumber, 2) + " - " +
                      input_.Description);
    page_.NewLines(1);
    page_.Rule();
    page_.NewLines(1);
}

// The exit heads are spaced by the width of a two-digit exit and its blank.
void ProgramPage::Heads()
{
    page_.TextAtColumn(10, "Cal");
    page_.TextAtColumn(15, "Descr.");
    page_.TextAtColumn(26, "Pesi");
    page_.TextAtColumn(57, "Uscite");
    page_.NewLines(1);
    page_.TextAtColumn(10, "N.");
    // Head k starts at Column(42) + (k - 1) * spacing. The tenth head is " 10" rather than " 10 ",
    // so it keeps the three-character width.
    const int spacing = page_.Width("00 ");
    for (int exit = 1; exit <= kReportExitCount; ++exit) {
        const std::string head = exit < kReportExitCount ? " " + std::to_string(exit) + " " : " 10";
        page_.TextAt(page_.Column(kExitsColumn) + (exit - 1) * spacing, head);
    }
    page_.NewLines(2);
}

// Each exit is spaced by its own printed width, which the fixed pitch keeps in line with the
// heads.
void ProgramPage::GradeRow(std::size_t index)
{
    const ProgramReportGrade& grade = input_.Grades[index];
    page_.TextAtColumn(10, GradeLabel(static_cast<int>(index) + 1));
    page_.TextAtColumn(15, grade.Name);
    page_.TextAtColumn(25, grade.Lower + "-" + grade.Upper);
    // The x of exit 3 holding "12" is Column(42) + 3 * Width("12 ").
    for (std::size_t exit = 0; exit < grade.Exits.size(); ++exit) {
        const std::string text = grade.Exits[exit] + " ";
        page_.TextAt(page_.Column(kExitsColumn) + static_cast<int>(exit) * page_.Width(text), text);
    }
    page_.NewLines(1);
}

}  // namespace

// Fills only Description and Grades. Company, Now, ProgramNumber and PrintFont are left to the
// caller. Editor rows are 1-based, so grade index 0 reads row 1.
void FillFromEditor(ProgramReportInput& input, const NewProgramModel& editor, bool colourPages)
{
    input.Description = editor.Text(kProgramNameComponent);
    for (std::size_t index = 0; index < input.Grades.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        ProgramReportGrade& grade = input.Grades[index];
        grade.Name = editor.Text(CalibreNameComponent(0, row));
        grade.Lower = editor.Text(LowerWeightComponent(0, row));
        grade.Upper = editor.Text(UpperWeightComponent(0, row));
        for (std::size_t exit = 0; exit < grade.Exits.size(); ++exit) {
            const ExitField field = EditorExitField(exit, colourPages);
            grade.Exits[exit] = editor.Text(ExitComponent(field.ClassIndex, row, field.Column));
        }
    }
}

// Makes a fresh page for each call, so every measure the printer passes gets its own document.
ReportDocument ProgramReportLayout(const ProgramReportInput& input, const TextMeasure& measure)
{
    return ProgramPage(input, measure).Draw();
}

}  // namespace ortavel
