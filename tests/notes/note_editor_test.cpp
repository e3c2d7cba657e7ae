/*
 * Tests the note rules and the note editor. RecalculateNoteView turns a note's calibre totals,
 * bench and selection wastes and lot total into shown weights and percentage shares. It can take
 * the bench waste out of the calibres (Scarto) or scale the shares to the lot total (Partita).
 * NoteEditorModel loads archived notes and stored programs into the editor's fields and cuts
 * typing to each field's length. It also tracks what the operator changed since BeginEditing and
 * stores the shown fields back into the archive's fixed-size records.
 */
#include "notes/note_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "config/machine_config.h"
#include "notes/note_field_rules.h"
#include "notes/note_view_rules.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// ---- The view rules on values ----------------------------------------------------------------

NoteViewInput Note(std::vector<std::string> calibres, std::string bench, std::string selection,
                   std::string lot = "")
{
    // Calibres not given keep their default text, and the lot total defaults to empty.
    NoteViewInput input;
    for (std::size_t index = 0; index < calibres.size(); ++index) {
        input.CalibreTotal[index] = calibres[index];
    }
    input.BenchReject = std::move(bench);
    input.SelectionReject = std::move(selection);
    input.LotTotal = std::move(lot);
    return input;
}

TEST(NoteFieldRulesTest, ThePrintedMomentComesFromTheShownDateAndTime)
{
    struct Case {
        std::string Date;
        std::string Time;
        LocalDateTime Moment;
    };
    const Case cases[] = {
        {"12/12/2026", "15:30:07", {2026, 12, 12, 15, 30, 7}},
        {"05/03/24", "09:05:00", {2024, 3, 5, 9, 5, 0}},  // an archived note's two-digit year
        {"05/03/24", "09:05", {2024, 3, 5, 9, 5, 0}},
    };
    for (const Case& test : cases) {
        const LocalDateTime moment = ShownNoteMoment(test.Date, test.Time);
        // tie compares all six fields at once.
        EXPECT_EQ(std::tie(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                           moment.second),
                  std::tie(test.Moment.year, test.Moment.month, test.Moment.day, test.Moment.hour,
                           test.Moment.minute, test.Moment.second))
            << test.Date << " " << test.Time;
    }
}

TEST(NoteViewRulesTest, NormalViewShowsTheNoteAndItsSharesOfTheTotal)
{
    NoteViewInput input = Note({"3000", "12500"}, "260", "1000");
    input.TotalsInGrams = true;
    NoteViewShown grams = RecalculateNoteView(input);
    EXPECT_EQ(grams.Label3, "Gr / Calibro");
    EXPECT_EQ(grams.TotC[0], "    3000");
    EXPECT_EQ(grams.TotC[2], "       0");
    // 3000 + 12500 = 15500; the total adds the 1000 of selection waste, giving 16500.
    EXPECT_EQ(grams.Lavorato, "   15500");
    EXPECT_EQ(grams.Totale, "   16500");  // the bench waste lies inside the calibres
    EXPECT_EQ(grams.Pesato, "     260");
    EXPECT_EQ(grams.NonPesato, "    1000");
    // Shares of 16500 use a comma: 3000 gives 18,18, 15500 gives 93,94 and 1000 gives 6,06. The
    // bench share is not computed in this view and stays "0.00".
    EXPECT_EQ(grams.TotP[0], "18,18");
    EXPECT_EQ(grams.TotP[2], "0,00");
    EXPECT_EQ(grams.LavoratoP, "93,94");
    EXPECT_EQ(grams.NonPesatoP, "6,06");
    EXPECT_EQ(grams.PesatoP, "0.00");

    input.TotalsInGrams = false;
    NoteViewShown kilograms = RecalculateNoteView(input);
    EXPECT_EQ(kilograms.Label3, "Kg / Calibro");
    // In kilograms the grams are divided by 1000 and shown with one decimal and a comma.
    EXPECT_EQ(kilograms.TotC[1], "  12,5");
    EXPECT_EQ(kilograms.Totale, "  16,5");
    EXPECT_EQ(kilograms.Pesato, "   0,3");  // 0.26 kg with one decimal
}

TEST(NoteViewRulesTest, NormalViewLeavesWastesThatAreNoIntegerAndZeroTotalsShowPlainZero)
{
    // "x12" counts as zero, and wastes that are no integer leave Pesato and NonPesato without a
    // value.
    NoteViewShown shown = RecalculateNoteView(Note({"x12"}, "1,5", "abc"));
    EXPECT_FALSE(shown.Pesato.has_value());
    EXPECT_FALSE(shown.NonPesato.has_value());
    EXPECT_EQ(shown.TotC[0], "   0,0");
    // With a zero total every share is the plain "0.00".
    for (const std::string& percentage : shown.TotP) {
        EXPECT_EQ(percentage, "0.00");
    }
    EXPECT_EQ(shown.LavoratoP, "0.00");
    EXPECT_EQ(shown.PesatoP, "0.00");
    EXPECT_EQ(shown.NonPesatoP, "0.00");
}

TEST(NoteViewRulesTest, ScartoTakesTheBenchWasteOutOfTheCalibres)
{
    NoteViewInput input = Note({"3000", "1000"}, "1000", "500");
    input.TotalsInGrams = true;
    input.RecalcScarto = true;
    NoteViewShown grams = RecalculateNoteView(input);
    // The 1000 of bench waste comes out of the 4000 calibre grams in proportion: 3000 × 3/4 = 2250
    // and 1000 × 3/4 = 750.
    EXPECT_EQ(grams.TotC[0], "    2250");
    EXPECT_EQ(grams.TotC[1], "     750");
    EXPECT_EQ(grams.Lavorato, "    3000");
    // The total is 3000 + 1000 bench + 500 selection = 4500. The shares are 1000/4500 = 22,22,
    // 2250/4500 = 50,00, 3000/4500 = 66,67 and 500/4500 = 11,11.
    EXPECT_EQ(grams.Totale, "    4500");
    EXPECT_EQ(grams.Pesato, "    1000");
    EXPECT_FALSE(grams.NonPesato.has_value());
    EXPECT_EQ(grams.PesatoP, "22,22");
    EXPECT_EQ(grams.TotP[0], "50,00");
    EXPECT_EQ(grams.LavoratoP, "66,67");
    EXPECT_EQ(grams.NonPesatoP, "11,11");
    EXPECT_EQ(grams.Label3, "Gr / Calibro");

    input.TotalsInGrams = false;
    NoteViewShown kilograms = RecalculateNoteView(input);
    // In kilograms Scarto truncates: 2250 g gives 2 and 4500 g gives 4.
    EXPECT_EQ(kilograms.TotC[0], "       2");  // whole kilograms
    EXPECT_EQ(kilograms.Totale, "       4");
    EXPECT_EQ(kilograms.Label3, "Kg / CAlibro");
}

TEST(NoteViewRulesTest, PartitaScalesTheSharesToTheLotTotal)
{
    NoteViewInput input = Note({"3000", "1000"}, "0", "0", "     100");
    input.TotalsInGrams = true;
    input.RecalcPartita = true;
    NoteViewShown shown = RecalculateNoteView(input);
    // Shares of the 4000 calibre grams are scaled to the lot total of 100: 3000/4000 × 100 = 75.
    EXPECT_EQ(shown.TotC[0], "      75");
    EXPECT_EQ(shown.TotC[1], "      25");
    EXPECT_EQ(shown.TotP[0], "75,00");
    EXPECT_EQ(shown.Lavorato, "     100");
    EXPECT_EQ(shown.Totale, "     100");
    EXPECT_EQ(shown.Pesato, "       0");
    EXPECT_EQ(shown.NonPesato, "       0");
    EXPECT_EQ(shown.Label3, "Kg / CAlibro");
}

TEST(NoteViewRulesTest, PartitaAfterScartoScalesTheSharesWithoutBenchWaste)
{
    NoteViewInput input = Note({"3000", "1000"}, "1000", "500", "100");
    input.RecalcPartita = true;
    input.RecalcScarto = true;
    NoteViewShown shown = RecalculateNoteView(input);
    // Scarto runs first (2250 and 750 of 4500), then the results are scaled to 100 and cut to
    // whole numbers. For example 750/4500 × 100 = 16.67 gives 16, and 3000/4500 gives 66.
    EXPECT_EQ(shown.TotC[0], "      50");  // 2250 of 4500
    EXPECT_EQ(shown.TotC[1], "      16");  // 16667 g
    EXPECT_EQ(shown.Lavorato, "      66");
    EXPECT_EQ(shown.Pesato, "      22");
    EXPECT_EQ(shown.NonPesato, "      11");
    EXPECT_EQ(shown.PesatoP, "22,22");
    EXPECT_EQ(shown.Totale, "     100");
}

// ---- The editor -----------------------------------------------------------------------------

class NoteEditorTest : public ::testing::Test {
protected:
    // The programs are named "PROG n", with limits running n × 100, n × 100 + 10 and so on, so
    // program 1 shows calibre 2 as "110-120".
    void StorePrograms(std::initializer_list<int> numbers)
    {
        for (const int number : numbers) {
            GradingProgram program;
            program.Name = "PROG " + std::to_string(number);
            for (int limit = 0; limit < kLimitCount; ++limit) {
                program.Limit[0][static_cast<std::size_t>(limit)] =
                    RightAlignedLimit(number * 100 + limit * 10);
            }
            program.Grades[0][0].Name = "Extra " + std::to_string(number);
            store.SaveProgram(number, program, false);
        }
    }
    static std::string RightAlignedLimit(int value)
    {
        // Pads to three characters; longer numbers stay as they are.
        std::string text = std::to_string(value);
        return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
    }
    // An archived note with the given program and calibre totals 1 and 2.
    void ArchiveNote(int record, std::string program, std::string first, std::string second,
                     std::string bench = "0")
    {
        DeliveryNote stored;
        stored.ProgramNumber = std::move(program);
        // The date uses dashes and the time a leading blank, as archived; the editor shows them as
        // "05/03/24" and "09:05:00".
        stored.NoteDate = "05-03-24";
        stored.NoteTime = " 9:05";
        stored.LotTotal = "0";
        stored.NoteNumber = "123";
        stored.ProducerCode = "P1";
        stored.ProducerName = "ROSSI";
        stored.Remark = "consegna";
        stored.CalibreTotal.fill("0");
        stored.CalibreTotal[0] = std::move(first);
        stored.CalibreTotal[1] = std::move(second);
        stored.BenchReject = std::move(bench);
        stored.SelectionReject = "0";
        archive.WriteNote(record, stored);
    }
    std::string Record(int record) const
    {
        const std::string bytes = folder.Read("bolle.dat");
        return bytes.substr(kNoteRecordSize * static_cast<std::size_t>(record - 1),
                            kNoteRecordSize);
    }
    // Positions of a record: the calibre total of grade k, 1-based.
    static std::string CalibreField(const std::string& record, int calibre)
    {
        // Calibre k starts at 83 + 8 × (k − 1); fields 13 and 14 are the bench and selection
        // wastes.
        return record.substr(83 + 8 * static_cast<std::size_t>(calibre - 1), 8);
    }

    TempFolder folder;
    ScriptedUi ui;
    NoteArchive archive{folder.Path()};
    ProgramStore store{folder / "programmi.lm3"};
    DeliveryNote note;
    MachineConfig config;
    NoteEditorModel editor{ui, archive, store, note, config};
};

TEST_F(NoteEditorTest, SingleLineFieldsKeepOneCharacterLessThanTheirMaximum)
{
    struct Case {
        const char* component;
        std::size_t kept;
    };
    for (const Case& c : {Case{"Numero", 6}, Case{"CodProd", 4}, Case{"NomeProd", 20},
                          Case{"TotalePart", 8}, Case{"TotC12", 8}, Case{"NonPesato", 8}}) {
        // One character more than is kept, with the caret at 2, which the cut leaves in place.
        const std::string typed(c.kept + 1, '7');
        ASSERT_TRUE(editor.Edit(c.component, typed, 2)) << c.component;
        EXPECT_EQ(editor.Text(c.component), std::string(c.kept, '7')) << c.component;
        EXPECT_EQ(editor.Field(c.component)->Caret, 2u) << c.component;
    }
    // Numero takes letters too.
    editor.Edit("Numero", "ABCDEFG", 7);
    EXPECT_EQ(editor.Text("Numero"), "ABCDEF");
}

// Only what the operator changes counts: tabbing through a total recomputes the view, and the
// flows' own choices are made before the view opens.
TEST_F(NoteEditorTest, ChangesAreWhatTheOperatorTypedOrChoseSinceTheViewOpened)
{
    StorePrograms({1, 2});
    ArchiveNote(1, "01", "3000", "0", "1000");
    ASSERT_TRUE(editor.LoadNoteIntoEditor(1).Loaded);
    // Set before BeginEditing, so this counts as the flow's choice and not as a change.
    editor.SetRecalcScarto(true);
    editor.BeginEditing();
    EXPECT_FALSE(editor.HasChanges());
    // Leaving a field and typing its same text back are no change.
    editor.Leave("Numero");
    editor.Edit("Numero", "123", 3);  // the same text again
    EXPECT_FALSE(editor.HasChanges());

    // After BeginEditing the same switch counts.
    editor.SetRecalcScarto(false);
    EXPECT_TRUE(editor.HasChanges());
    editor.BeginEditing();
    editor.ChooseProgram(1);
    EXPECT_TRUE(editor.HasChanges());
    // BeginEditing starts the count afresh.
    editor.BeginEditing();
    editor.Type("TotC2", "5");
    EXPECT_TRUE(editor.HasChanges());

    editor.ResetForNewNote();
    editor.BeginEditing();
    for (std::size_t index = 0; index < kNoteTotalFieldCount; ++index) {
        // Leaving every total of a new note recomputes the view without counting as a change.
        editor.Leave(NoteTotalComponent(index));
    }
    EXPECT_FALSE(editor.HasChanges());
}

TEST_F(NoteEditorTest, NoteKeepsLineBreaksUntilItGrowsPastThirtyCharacters)
{
    editor.Edit("Note", "prima\r\nseconda", 14);
    EXPECT_EQ(editor.Text("Note"), "prima\r\nseconda");
    const std::string longer = "0123456789012345\r\n678901234567890123";
    // Past thirty characters the line break is dropped and the text cut to 30.
    editor.Edit("Note", longer, longer.size());
    EXPECT_EQ(editor.Text("Note"), "012345678901234567890123456789");
}

TEST_F(NoteEditorTest, ShownValuesAndUnknownComponentsAreRefused)
{
    // Lavorato is computed and NProgramma only shown, so neither takes typing.
    EXPECT_FALSE(editor.Type("Lavorato", "5"));
    EXPECT_FALSE(editor.Type("NProgramma", "05"));
    EXPECT_FALSE(editor.Type("Nessuno", "5"));
}

TEST_F(NoteEditorTest, NewNoteSavedAsIsStoresZerosAndEnterShowsPlainZeroPercentages)
{
    StorePrograms({1, 2});
    // A new note takes the first stored program: number "01", index 0.
    editor.ResetForNewNote();
    EXPECT_EQ(editor.Text("NProgramma"), "01");
    EXPECT_EQ(editor.ProgramIndex(), 0);
    EXPECT_EQ(editor.Text("NomeCal1"), "Extra 1");
    EXPECT_EQ(editor.Text("PesoCal2"), "110-120");
    EXPECT_EQ(editor.Text("TotP1"), "");

    // Typing any total recomputes, and with a zero total every share shows "0.00".
    ASSERT_TRUE(editor.Type("TotC3", "0"));
    for (int calibre = 1; calibre <= 12; ++calibre) {
        EXPECT_EQ(editor.Text(CalibrePercentageComponent(calibre)), "0.00");
    }
    for (const char* percentage : {"LavoratoP", "PesatoP", "NonPesatoP"}) {
        EXPECT_EQ(editor.Text(percentage), "0.00");
    }

    editor.ShowDateTime({2024, 3, 5, 9, 5, 7});
    // Storing writes the date with dashes and the time without seconds.
    editor.StoreEditorAsNote(1);
    const std::string record = Record(1);
    EXPECT_EQ(record.substr(0, 15), "0105-03-2409:05");
    for (int calibre = 1; calibre <= 14; ++calibre) {  // twelve calibres and both wastes
        EXPECT_EQ(CalibreField(record, calibre), "       0") << calibre;
    }
}

TEST_F(NoteEditorTest, LoadedNoteShowsItsFieldsAndStoresThemBackUnchanged)
{
    StorePrograms({1});
    ArchiveNote(1, "1", "3000", "1000");
    const std::string before = Record(1);
    const LoadedNote loaded = editor.LoadNoteIntoEditor(1);
    ASSERT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.Program, 1);
    // The stored "1" shows as " 1".
    EXPECT_EQ(editor.Text("NProgramma"), " 1");
    EXPECT_EQ(editor.Text("DataBolla"), "05/03/24");
    EXPECT_EQ(editor.Text("TimeBolla"), "09:05:00");
    EXPECT_EQ(editor.Text("Numero"), "123");
    EXPECT_EQ(editor.Text("TotC1"), "    3000");
    EXPECT_EQ(editor.Text("Note"), "consegna");

    editor.RecalculateNoteView();
    editor.StoreEditorAsNote(1);
    const std::string after = Record(1);
    // Only the time changes on the way back: " 9:05" is stored as "09:05".
    EXPECT_EQ(before.substr(10, 5), " 9:05");
    EXPECT_EQ(after.substr(10, 5), "09:05");
    EXPECT_EQ(after.substr(0, 10), before.substr(0, 10));
    EXPECT_EQ(after.substr(15), before.substr(15));
}

TEST_F(NoteEditorTest, KilogramModeTakesOnlyTheTotalsTheOperatorChanged)
{
    StorePrograms({1});
    ArchiveNote(1, "01", "3000", "12340");
    editor.LoadNoteIntoEditor(1);
    editor.RecalculateNoteView();
    // 12340 g shows in kilograms with one decimal.
    EXPECT_EQ(editor.Text("TotC2"), "  12,3");

    ASSERT_TRUE(editor.Type("TotC1", "12,5"));
    EXPECT_EQ(note.CalibreTotal[0], "   12500");
    EXPECT_EQ(note.CalibreTotal[1], "   12340");  // shown rounded, kept whole
    EXPECT_EQ(editor.Text("TotC1"), "  12,5");
    // 12500 + 12340 = 24840 g, shown as 24,8.
    EXPECT_EQ(editor.Text("Lavorato"), "  24,8");

    editor.StoreEditorAsNote(1);
    EXPECT_EQ(CalibreField(Record(1), 1), "   12500");
    EXPECT_EQ(CalibreField(Record(1), 2), "   12340");
}

TEST_F(NoteEditorTest, GramModeTakesEveryTotalAsShownAndStoresDecimalsAsKilograms)
{
    config.TotalsInGrams = 1;
    editor.ResetForNewNote();
    ASSERT_TRUE(editor.Type("TotC1", "2500"));
    ASSERT_TRUE(editor.Type("Pesato", "1,25"));
    EXPECT_EQ(note.CalibreTotal[0], "    2500");
    // The note keeps the typed text; on storing, a decimal is read as kilograms, so 1,25 becomes
    // 1250 g.
    EXPECT_EQ(note.BenchReject, "1,25");
    EXPECT_EQ(editor.Text("Totale"), "    2500");  // 1,25 does not read as grams
    editor.StoreEditorAsNote(1);
    EXPECT_EQ(CalibreField(Record(1), 1), "    2500");
    EXPECT_EQ(CalibreField(Record(1), 13), "    1250");

    // A calibre total that is no whole number of grams shows as 0, and 0 is what is stored,
    // whether it is saved at once or after another total was typed.
    ASSERT_TRUE(editor.Type("TotC2", "2,5"));
    // 2,5 is no whole number of grams, so it shows and stores as 0.
    EXPECT_EQ(editor.Text("TotC2"), "       0");
    editor.StoreEditorAsNote(2);
    EXPECT_EQ(CalibreField(Record(2), 2), "       0");
    ASSERT_TRUE(editor.Type("TotC3", "100"));
    editor.StoreEditorAsNote(3);
    EXPECT_EQ(CalibreField(Record(3), 2), "       0");
    EXPECT_EQ(CalibreField(Record(3), 3), "     100");
}

TEST_F(NoteEditorTest, TotalsPutThereByTheProgramAreStoredAsShown)
{
    editor.ResetForNewNote();
    // Show sets a total as the program would, and "12.5" stores as 12500 g, like a kilogram
    // decimal.
    editor.Show("TotC1", "12.5");
    editor.Show("NonPesato", "700");
    editor.StoreEditorAsNote(1);
    EXPECT_EQ(CalibreField(Record(1), 1), "   12500");
    EXPECT_EQ(CalibreField(Record(1), 14), "     700");
}

TEST_F(NoteEditorTest, StagesTheCalibreTotalsForTheControlUnit)
{
    ArchiveNote(1, "01", "3001", "12.5");  // stored as 12500 grams
    LoadedNote plain = editor.LoadNoteIntoEditor(1);
    // Each staged line carries the calibre in two digits and its grams in eight zero-filled
    // digits; calibre 12 of this note is 0.
    EXPECT_EQ(plain.StagedNoteLines[0], "08C0100003001");
    EXPECT_EQ(plain.StagedNoteLines[1], "08C0200012500");
    EXPECT_EQ(plain.StagedNoteLines[11], "08C1200000000");

    config.WeightMultiplier = 2;
    LoadedNote halved = editor.LoadNoteIntoEditor(1);
    // WeightMultiplier 2 divides and truncates: 3001 / 2 = 1500 and 12500 / 2 = 6250.
    EXPECT_EQ(halved.StagedNoteLines[0], "08C0100001500");
    EXPECT_EQ(halved.StagedNoteLines[1], "08C0200006250");
}

TEST_F(NoteEditorTest, NoteWithAMissingProgramAsksForOneFromTheList)
{
    StorePrograms({1, 2, 3, 8});
    ArchiveNote(1, " 7", "3000", "1000");
    ui.ListAnswers = {std::nullopt};
    EXPECT_FALSE(editor.LoadNoteIntoEditor(1).Loaded);  // closing the list leaves it
    EXPECT_EQ(editor.Text("Numero"), "");
    EXPECT_EQ(ui.Shown, std::vector<std::string>{"LIST  Caricamento Programma "});

    // Row 3 of the list of programs 1, 2, 3 and 8 is program 8.
    ui.ListAnswers = {3};
    const LoadedNote loaded = editor.LoadNoteIntoEditor(1);
    ASSERT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.Program, 8);
    EXPECT_EQ(editor.Text("NProgramma"), "08");
    EXPECT_EQ(editor.ProgramIndex(), 3);
    EXPECT_EQ(editor.Text("NomeCal1"), "Extra 8");
    EXPECT_EQ(Record(1).substr(0, 2), " 7");  // only storing writes the choice
}

TEST_F(NoteEditorTest, MissingProgramListTellsWhyAndRefusesProgramsAboveNinetyNine)
{
    ScriptedUi lists;
    NoteEditorModel asking{lists, archive, store, note, config};
    StorePrograms({1, 120});
    ArchiveNote(1, "7", "3000", "0");
    // Row 1 picks PROG 120, which is refused with a notice and the list shown again; row 0 then
    // picks PROG 1.
    lists.ListAnswers = {1, 0};
    ASSERT_EQ(asking.LoadNoteIntoEditor(1).Program, 1);
    ASSERT_EQ(lists.Lists.size(), 2u);
    EXPECT_EQ(lists.Lists[0].FirstLabel,
              "Programma dell'archivio INESISTENTE, selezionarne uno dalla lista.");
    EXPECT_EQ(lists.Lists[0].CountLabel, "Numero Programmi");
    EXPECT_EQ(lists.Lists[0].Rows, (std::vector<std::string>{"PROG 1", "PROG 120"}));
    EXPECT_EQ(lists.Shown[1],
              "INFO Le bolle registrano solo i programmi da 1 a 99: sceglierne un altro.");
    EXPECT_EQ(asking.Text("NProgramma"), "01");
}

TEST_F(NoteEditorTest, WithoutAnyProgramTheNoteKeepsItsNumber)
{
    ArchiveNote(1, " 7", "3000", "0");
    const LoadedNote loaded = editor.LoadNoteIntoEditor(1);
    EXPECT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.Program, 7);
    // With an empty store no list is offered.
    EXPECT_EQ(ui.Shown, std::vector<std::string>{
                            "INFO Archivio Programmi Vuoto, Rilavorazione impossibile."});
    EXPECT_EQ(editor.Text("NProgramma"), " 7");
    EXPECT_EQ(editor.ProgramIndex(), -1);
}

TEST_F(NoteEditorTest, ChoosingAProgramShowsItAndNumbersAboveNinetyNineNeverReachTheRecord)
{
    StorePrograms({5, 120});
    editor.ResetForNewNote();
    // Typing a program's name chooses it.
    ASSERT_TRUE(editor.Type("Programma", "PROG 5"));
    EXPECT_EQ(editor.Text("NProgramma"), "05");
    EXPECT_EQ(editor.Text("PesoCal1"), "500-510");

    // Row 1 is program 120, which is refused, so the choice stays at program 5.
    EXPECT_FALSE(editor.ChooseProgram(1));
    EXPECT_EQ(editor.Text("NProgramma"), "05");
    EXPECT_EQ(editor.ProgramIndex(), 0);

    editor.Show("NProgramma", "120");  // as an end of lot under program 120 would
    editor.StoreEditorAsNote(1);
    // 120 does not fit two characters, so the record gets "00".
    EXPECT_EQ(Record(1).substr(0, 2), "00");
}

TEST_F(NoteEditorTest, RecomputeOptionsNeedSomethingToWorkOnAndLockTheTotals)
{
    ArchiveNote(1, "01", "3000", "1000", "1000");
    editor.LoadNoteIntoEditor(1);
    // The loaded note's lot total is 0, so Partita cannot turn on.
    editor.SetRecalcPartita(true);  // no lot total
    EXPECT_FALSE(editor.RecalcPartita());
    EXPECT_FALSE(editor.TotalsLocked());

    // "si" in Pes turns Scarto on and locks the totals: calibre 1 shows 3000 × 3/4 = 2250 g as 2
    // kg.
    ASSERT_TRUE(editor.Type("Pes", "si"));
    EXPECT_TRUE(editor.RecalcScarto());
    EXPECT_TRUE(editor.TotalsLocked());
    EXPECT_EQ(editor.Text("TotC1"), "       2");
    EXPECT_FALSE(editor.Type("TotC1", "5"));

    editor.Type("TotalePart", "100");
    // With a lot total of 100, Corr 1 turns Partita on and the total becomes 100.
    ASSERT_TRUE(editor.Type("Corr", "1"));
    EXPECT_TRUE(editor.RecalcPartita());
    EXPECT_EQ(editor.Text("Totale"), "     100");

    // Saving a recomputed view keeps the note's own totals.
    editor.StoreEditorAsNote(1);
    EXPECT_EQ(CalibreField(Record(1), 1), "    3000");
    EXPECT_EQ(CalibreField(Record(1), 13), "    1000");
    // Characters 15 to 22 of the record hold the lot total.
    EXPECT_EQ(Record(1).substr(15, 8), "     100");

    editor.Type("Pes", "no");
    editor.Type("Corr", "0");
    EXPECT_FALSE(editor.TotalsLocked());
    // With both off the totals unlock, and calibre 1 shows its own 3000 g as 3,0.
    EXPECT_EQ(editor.Text("TotC1"), "   3,0");
}

}  // namespace
}  // namespace ortavel
