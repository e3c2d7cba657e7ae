/*
 * Checks the work-state file lm3.tmp and the lot header file dati.tmp, each written to a temporary
 * folder and read back. SaveWorkState writes twenty-two CR LF lines: the resumed note and the
 * program right-aligned to four characters, the note's texts with its quantities passed through
 * StoredQuantity, and the program again at the end. LoadWorkState reads those lines back into a
 * WorkStateRestored and returns false on a missing line end or a line over 198 characters, keeping
 * what it already applied. The lot header is an INI section written and read key by key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/quantity_text.h"
#include "archive/work_state.h"
#include "base/text.h"
#include "config/inifile32.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

// "0.75" and "3.5" hold a point and are turned into thousandths by the save, while "1000" and the
// other totals pass unchanged; the date, the time and the note's own program number are not among
// the saved lines.
DeliveryNote FilledNote()
{
    DeliveryNote note;
    note.ProgramNumber = " 5";
    note.NoteDate = "01-02-03";
    note.NoteTime = "10:20";
    note.ProducerCode = "P01";
    note.ProducerName = "Rossi Mario";
    note.NoteNumber = "123";
    note.Remark = "mele golden";
    note.LotTotal = "   99000";
    note.SelectionReject = "250";
    note.BenchReject = "0.75";
    for (std::size_t grade = 0; grade < note.CalibreTotal.size(); ++grade) {
        note.CalibreTotal[grade] = std::to_string((grade + 1) * 1000);
    }
    note.CalibreTotal[2] = "3.5";
    return note;
}

// The file FilledNote gives with note 12 resumed under program 5.
std::string FilledNoteFile()
{
    // 0.75 is stored as 750 and 3.5 as 3500, both right-aligned to eight characters; both program
    // lines come from the program argument, not from the note.
    return "  12\r\n   5\r\nP01\r\nRossi Mario\r\n123\r\nmele golden\r\n   99000\r\n"
           "250\r\n     750\r\n"
           "1000\r\n2000\r\n    3500\r\n4000\r\n5000\r\n6000\r\n7000\r\n8000\r\n9000\r\n"
           "10000\r\n11000\r\n12000\r\n   5\r\n";
}

std::vector<std::string> SavedLines(const TempFolder& folder, int resumedNote, int program)
{
    // Splits on line ends so each of the 22 lines can be checked by index.
    SaveWorkState(folder.Path(), resumedNote, program, FilledNote());
    return SplitLines(folder.Read("lm3.tmp"));
}

TEST(WorkStateTest, SaveWritesTheTwentyTwoLinesExactly)
{
    const TempFolder folder;
    SaveWorkState(folder.Path(), 12, 5, FilledNote());
    EXPECT_EQ(folder.Read("lm3.tmp"), FilledNoteFile());
}

TEST(WorkStateTest, ProgramsAboveNinetyNineAreStoredAsZeroOnBothProgramLines)
{
    const struct {
        int program;
        const char* line;
    } cases[] = {{0, "   0"}, {5, "   5"}, {99, "  99"}, {100, "   0"}, {150, "   0"}};
    for (const auto& entry : cases) {
        const TempFolder folder;
        const auto lines = SavedLines(folder, 0, entry.program);
        ASSERT_EQ(lines.size(), 22u);
        EXPECT_EQ(lines[1], entry.line) << entry.program;
        EXPECT_EQ(lines[21], entry.line) << entry.program;
    }
}

TEST(WorkStateTest, QuantityWithAPointIsStoredInThousandths)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"3.5", "    3500"},
        {"1.0625", "    1062"},
        {"2.5e-3", "       2"},
        {"12.", "   12000"},
        {"-0.5", "    -500"},
        {"abc.", "       0"},
        {".", "       0"},
        {"1.5e400", "       0"},
        {"1234", "1234"},
        {"  17 ", "  17 "},
        {"", ""},
        {"99999.999", "99999999"},
        {"123456.7", "123456700"},
    };
    // A quantity with a point is multiplied by 1000 with what lies below a thousandth dropped
    // (1.0625 gives 1062, 2.5e-3 gives 2) and right-aligned to eight; unreadable or overflowing
    // text gives 0, text without a point comes back unchanged, and a longer result such as
    // 123456700 is not cut.
    for (const auto& entry : cases) {
        EXPECT_EQ(StoredQuantity(entry.typed), entry.stored) << entry.typed;
    }
}

TEST(WorkStateTest, RoundTripRestoresEveryLineAndRewritesTheSameBytes)
{
    const TempFolder folder;
    folder.Write("lm3.tmp", FilledNoteFile());

    WorkStateRestored state;
    // The second line fills both PendingProgram and the note's program number text; the last line
    // fills RestoredAccountingProgram.
    ASSERT_TRUE(LoadWorkState(folder.Path(), state));
    EXPECT_EQ(state.ResumedNote, 12);
    EXPECT_EQ(state.PendingProgram, 5);
    EXPECT_EQ(state.RestoredAccountingProgram, 5);
    EXPECT_EQ(state.Note.ProgramNumber, "   5");
    EXPECT_EQ(state.Note.ProducerCode, "P01");
    EXPECT_EQ(state.Note.ProducerName, "Rossi Mario");
    EXPECT_EQ(state.Note.NoteNumber, "123");
    EXPECT_EQ(state.Note.Remark, "mele golden");
    EXPECT_EQ(state.Note.LotTotal, "   99000");
    EXPECT_EQ(state.Note.SelectionReject, "250");
    // Quantities load as the stored text and are not converted back.
    EXPECT_EQ(state.Note.BenchReject, "     750");
    EXPECT_EQ(state.Note.CalibreTotal[0], "1000");
    EXPECT_EQ(state.Note.CalibreTotal[2], "    3500");
    EXPECT_EQ(state.Note.CalibreTotal[11], "12000");

    // The restored quantities hold no point, so they pass through unchanged and the bytes come out
    // the same.
    SaveWorkState(folder.Path(), state.ResumedNote, state.RestoredAccountingProgram, state.Note);
    EXPECT_EQ(folder.Read("lm3.tmp"), FilledNoteFile());
}

TEST(WorkStateTest, MissingFileReturnsFalseAndChangesNothing)
{
    const TempFolder folder;
    WorkStateRestored state;
    state.ResumedNote = 3;
    state.RestoredAccountingProgram = 7;
    state.Note.Remark = "kept";

    // No file gives false, and the seeded values show that nothing was reset.
    EXPECT_FALSE(LoadWorkState(folder.Path(), state));
    EXPECT_EQ(state.ResumedNote, 3);
    EXPECT_EQ(state.RestoredAccountingProgram, 7);
    EXPECT_EQ(state.Note.Remark, "kept");
}

TEST(WorkStateTest, LastLineWithoutLineEndAppliesTheEarlierLinesAndReturnsFalse)
{
    const TempFolder folder;
    std::string file = FilledNoteFile();
    file.resize(file.size() - 2);  // the last line "   5" loses its CR LF
    folder.Write("lm3.tmp", file);

    WorkStateRestored state;
    state.RestoredAccountingProgram = 7;
    // Earlier lines are applied, but RestoredAccountingProgram is reset to 0 because the last line
    // was not taken.
    EXPECT_FALSE(LoadWorkState(folder.Path(), state));
    EXPECT_EQ(state.ResumedNote, 12);
    EXPECT_EQ(state.Note.CalibreTotal[11], "12000");
    EXPECT_EQ(state.RestoredAccountingProgram, 0);
}

TEST(WorkStateTest, LineLongerThan198CharactersEndsTheLoadWithFalse)
{
    const struct {
        std::size_t length;
        bool whole;
    } cases[] = {{198, true}, {199, false}, {1000, false}};
    for (const auto& entry : cases) {
        const TempFolder folder;
        // The third line is the long one: 198 characters still reads, 199 stops the load there,
        // keeping the first two lines and leaving later fields empty.
        folder.Write("lm3.tmp", "   4\r\n  12\r\n" + std::string(entry.length, 'x') + "\r\nB\r\n");

        WorkStateRestored state;
        EXPECT_EQ(LoadWorkState(folder.Path(), state), entry.whole) << entry.length;
        EXPECT_EQ(state.ResumedNote, 4);
        EXPECT_EQ(state.PendingProgram, 12);
        EXPECT_EQ(state.Note.ProducerCode, entry.whole ? std::string(entry.length, 'x') : "");
        EXPECT_EQ(state.Note.ProducerName, entry.whole ? "B" : "");
    }
}

TEST(WorkStateTest, NumbersThatAreNotNumbersGiveZeroAndLinesAfterTheLastAreIgnored)
{
    const TempFolder folder;
    // "x" and "ab" give 0; the last line is "5 ", which also gives 0 because of its trailing
    // blank, and the "extra" line after it is ignored.
    std::string file = "x\r\nab\r\n";
    for (int line = 3; line <= 21; ++line) {
        file += "t" + std::to_string(line) + "\r\n";
    }
    file += "5 \r\nextra\r\n" + std::string(300, 'y');
    // Written first without the 300-character tail, so the load reads to the end and succeeds.
    folder.Write("lm3.tmp", file.substr(0, file.size() - 300));

    WorkStateRestored state;
    state.ResumedNote = 9;
    state.PendingProgram = 9;
    state.RestoredAccountingProgram = 9;
    EXPECT_TRUE(LoadWorkState(folder.Path(), state));
    EXPECT_EQ(state.ResumedNote, 0);
    EXPECT_EQ(state.PendingProgram, 0);
    EXPECT_EQ(state.Note.ProgramNumber, "ab");
    EXPECT_EQ(state.Note.SelectionReject, "t8");
    EXPECT_EQ(state.Note.BenchReject, "t9");
    EXPECT_EQ(state.Note.CalibreTotal[0], "t10");
    EXPECT_EQ(state.RestoredAccountingProgram, 0);

    // An over-long line past the last one still stops the reading.
    folder.Write("lm3.tmp", file);
    EXPECT_FALSE(LoadWorkState(folder.Path(), state));
}

TEST(WorkStateTest, EmptyFileIsReadWhole)
{
    const TempFolder folder;
    folder.Write("lm3.tmp", "");
    WorkStateRestored state;
    state.ResumedNote = 3;
    state.RestoredAccountingProgram = 7;
    // An empty file counts as read whole; fields keep their values except
    // RestoredAccountingProgram, which is reset to 0.
    EXPECT_TRUE(LoadWorkState(folder.Path(), state));
    EXPECT_EQ(state.ResumedNote, 3);
    EXPECT_EQ(state.RestoredAccountingProgram, 0);
}

TEST(LotHeaderTest, SavedKeysAreReadBackAndMissingFileGivesEmptyTexts)
{
    const TempFolder folder;
    // With no dati.tmp yet, every field loads as empty text.
    EXPECT_EQ(LoadLotHeader(folder.Path()).Description, "");

    SaveLotHeader(folder.Path(), {.Code = "C1",
                                  .Description = "Bianchi & figli",
                                  .Note = "pere; seconda scelta",
                                  .Number = "000042"});

    // Keys live in section dati under codice, descrizione, note and numero, and values holding &
    // and ; come back as given.
    const TIniFile32 file(folder / "dati.tmp");
    EXPECT_EQ(file.ReadValue("dati", "codice", "?"), "C1");
    EXPECT_EQ(file.ReadValue("dati", "descrizione", "?"), "Bianchi & figli");
    EXPECT_EQ(file.ReadValue("dati", "note", "?"), "pere; seconda scelta");
    EXPECT_EQ(file.ReadValue("dati", "numero", "?"), "000042");

    const LotHeader header = LoadLotHeader(folder.Path());
    EXPECT_EQ(header.Code, "C1");
    EXPECT_EQ(header.Description, "Bianchi & figli");
    EXPECT_EQ(header.Note, "pere; seconda scelta");
    EXPECT_EQ(header.Number, "000042");
}

TEST(LotHeaderTest, SaveOverwritesThePreviousValues)
{
    const TempFolder folder;
    SaveLotHeader(folder.Path(), {.Code = "A", .Description = "B", .Note = "C", .Number = "D"});
    // Empty texts overwrite the earlier values rather than leaving them.
    SaveLotHeader(folder.Path(), {.Code = "", .Description = "", .Note = "", .Number = "7"});

    const LotHeader header = LoadLotHeader(folder.Path());
    EXPECT_EQ(header.Code, "");
    EXPECT_EQ(header.Note, "");
    EXPECT_EQ(header.Number, "7");
}

}  // namespace
}  // namespace ortavel
