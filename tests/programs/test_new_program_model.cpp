/*
 * Tests NewProgramModel, an editor that maps named form fields onto a GradingProgram and stores it
 * through ProgramStore into a file in a temporary folder. The fixture creates the editor lazily,
 * so a test can change MachineConfig first. StoreAs keeps the order the editor needs: it reads the
 * colour limits, and only when they are valid does it store. NumberedProgram gives every limit,
 * calibre name and exit a value built from its variant and position, so a value taken from the
 * wrong field shows as a different number.
 */
#include "programs/new_program_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

// A program whose every calibre has its own limits and exits, so a value taken from the wrong
// field shows.
GradingProgram NumberedProgram(std::string name)
{
    GradingProgram program;
    program.Name = std::move(name);
    program.ClassName = {"BASE", "ROSSE", "GIALLE", "VERDI"};
    for (int variant = 0; variant < kClassVariants; ++variant) {
        for (int limit = 0; limit < kLimitCount; ++limit) {
            // 100 × variant + 10 × limit, right-aligned in three characters: variant 0, limit 1
            // gives " 10"; variant 3, limit 2 gives "320".
            program.Limit[variant][limit] = RightAlignedNumber(100 * variant + 10 * limit, 3);
        }
        for (int row = 0; row < kCalibreCount; ++row) {
            Calibre& calibre = program.Grades[variant][row];
            calibre.Name = "K" + std::to_string(variant) + "-" + std::to_string(row + 1);
            for (int exit = 0; exit < kExitsPerCalibre; ++exit) {
                // variant × 4 + exit + 1 in two digits: variant 1 has exits 05 to 08, variant 3
                // has 13 to 16.
                calibre.Exits[exit] = ZeroFilledNumber(variant * 4 + exit + 1, 2);
            }
        }
    }
    for (int row = 0; row < kCalibreCount; ++row) {
        program.PackWeight[row] = "000000";
        program.PackCount[row] = "000000";
        program.PackType[row] = "Peso";
    }
    program.GraderSpeed = "80";
    program.FeedSpeed = "200";
    program.FacetLimit = "40";
    program.MinimumLimit = "45";
    program.BandShift = "55";
    for (auto& colourClass : program.ClassColour) {
        colourClass = {"1", "2", "3", "4", "5", "6"};
    }
    return program;
}

class NewProgramModelTest : public ::testing::Test {
protected:
    // The editor as the settings make it; a test changes config first when it needs to.
    NewProgramModel& Editor()
    {
        // Created on first use, so changes a test makes to config before then reach the
        // constructor.
        if (!editor) {
            editor = std::make_unique<NewProgramModel>(store, held, config);
        }
        return *editor;
    }
    void Save(int number, GradingProgram program)
    {
        // Saved with the current colour setting, as the fixture's config has it at that moment.
        store.SaveProgram(number, program, config.ColourEnabled);
    }
    GradingProgram Stored(int number) const
    {
        GradingProgram loaded;
        // A missing number fails the test without aborting it, and an empty program comes back.
        EXPECT_TRUE(store.LoadProgram(number, loaded));
        return loaded;
    }
    void StoreAs(int number)
    {
        const auto colour = Editor().ReadColourLimits();
        ASSERT_TRUE(colour.has_value());
        // The colour limits must read back valid before StoreEditorAsProgram runs, the same order
        // the editor's own store keeps.
        Editor().StoreEditorAsProgram(number, *colour);
    }

    TempFolder folder;
    ProgramStore store{folder / "programmi.lm3"};
    GradingProgram held;
    MachineConfig config;
    std::unique_ptr<NewProgramModel> editor;
};

TEST_F(NewProgramModelTest, ComponentsKeepTheirNamesQuirksIncluded)
{
    config.ColourEnabled = true;
    const NewProgramModel& model = Editor();
    for (const char* present :
         {"NomeProgramma", "NomeClasse",      "C3_NomeClasse", "NomeCal15",     "C2_NomeCal1",
          "PesoCalMin1",   "C1_PesoCalMax12", "Uscita1a",      "uscita1i",      "Uscita2i",
          "Uscita15l",     "C1_Uscita3d",     "Pconf1",        "Nconf15",       "Peso",
          "Peso14",        "NomeCalb15",      "min_col_base4", "Min_col_surf1", "min_col_surf2",
          "max_cov_surf4", "Lim_surface",     "lim_minimo",    "shift_banda",   "Nome_classe_base",
          "Nome_Classe_3", "SpeedCal",        "SpeedAlim"}) {
        // Names keep their irregular casing: "uscita1i" exists only in lower case and
        // "Min_col_surf1" only with a capital, as the absent list confirms.
        EXPECT_NE(model.Field(present), nullptr) << present;
    }
    for (const char* absent :
         {"Uscita1i", "min_col_surf1", "C1_Uscita3e", "Peso15", "Peso0", "Uscita1j", "NomeCal16"}) {
        EXPECT_EQ(model.Field(absent), nullptr) << absent;
    }
    EXPECT_EQ(model.Caption(), "Nuovo programma");
    EXPECT_EQ(BoundaryComponent(0, 0), "PesoCalMin1");
    // For the first variant there is no prefix; limit indexes 0 to 11 name a row's lower weight,
    // so (2, 11) is row 12's lower weight and (2, 12) is row 12's upper weight.
    EXPECT_EQ(BoundaryComponent(2, 11), "C2_PesoCalMin12");
    EXPECT_EQ(BoundaryComponent(2, 12), "C2_PesoCalMax12");
}

TEST_F(NewProgramModelTest, PagesColumnsAndSpeedControlsFollowTheSettings)
{
    NewProgramModel& plain = Editor();
    std::vector<bool> shown;
    for (const EditorPage& page : plain.Pages()) {
        shown.push_back(page.Visible);
    }
    // Without colour only the base page is shown; page 4 stays hidden under both settings.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(plain.Pages()[5].Caption, "Colore Classi");
    // The base page's extra exit columns are visible only while the class pages are hidden, and
    // they disappear once colour is on.
    EXPECT_TRUE(plain.Field("Uscita7e")->Visible);
    EXPECT_FALSE(plain.Type("C1_NomeCal1", "X"));  // a hidden page cannot be typed into
    EXPECT_FALSE(plain.Type("Pconf1", "000001"));  // "Confezione" is never shown
    EXPECT_FALSE(plain.SpeedControlsVisible());
    EXPECT_FALSE(plain.Type("ScrollBar1", "50"));
    // Rows past the twelfth are disabled, so their names and weights refuse typing.
    EXPECT_EQ(plain.Field("NomeCal13")->Enabled, false);
    EXPECT_FALSE(plain.Type("PesoCalMin13", "100"));
    EXPECT_FALSE(plain.Type("SpeedCal", "1"));

    config.ColourEnabled = true;
    config.SpeedControlsShown = true;
    plain.ApplySettings(config);
    shown.clear();
    for (const EditorPage& page : plain.Pages()) {
        shown.push_back(page.Visible);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, true}));
    EXPECT_FALSE(plain.Field("Uscita7e")->Visible);
    EXPECT_TRUE(plain.Type("C1_NomeCal1", "X"));
    EXPECT_TRUE(plain.Type("ScrollBar1", "75"));
    EXPECT_EQ(plain.MachineSpeed().Position, 75);
    // Bar position 75 shows as 7,5 tz/S, the position in tenths with a comma.
    EXPECT_EQ(plain.Text("SpeedCal"), "7,5 tz/S");
    EXPECT_TRUE(plain.Type("ScrollBar2", "300"));  // kept within the bar's range
    EXPECT_EQ(plain.FeedSpeed().Position, 255);
    // 300 is held at the bar's top of 255, which shows as 100,0%.
    EXPECT_EQ(plain.Text("SpeedAlim"), "100,0%");
}

TEST_F(NewProgramModelTest, ChangingPageCopiesTheBaseCalibreNamesAndOpeningShowsTheFirst)
{
    config.ColourEnabled = true;
    NewProgramModel& model = Editor();
    model.Type("NomeCal2", "MEDIO");
    EXPECT_TRUE(model.SelectPage(5));
    // Moving to page 5 copied the base page's calibre name into the matching NomeCalb field.
    EXPECT_EQ(model.Text("NomeCalb2"), "MEDIO");
    // Page 4 is hidden, so selecting it is refused and the current page stays 5; BeginEditing then
    // goes back to page 0.
    EXPECT_FALSE(model.SelectPage(4));
    EXPECT_EQ(model.CurrentPage(), 5);
    model.BeginEditing();
    EXPECT_EQ(model.CurrentPage(), 0);
}

TEST_F(NewProgramModelTest, AnUpperWeightIsTheNextCalibresLowerWeight)
{
    NewProgramModel& model = Editor();
    model.ResetForNewProgram();
    model.Type("NomeProgramma", "NUOVO");  // a program without a name is not listed
    ASSERT_TRUE(model.Type("PesoCalMax3", "120"));
    // An upper weight is copied into the next row's lower weight, so neighbouring calibres share
    // one boundary.
    EXPECT_EQ(model.Text("PesoCalMin4"), "120");
    StoreAs(1);
    // PesoCalMax3 and PesoCalMin4 are the same stored value, Limit[0][3].
    EXPECT_EQ(Stored(1).Limit[0][3], "120");

    model.Type("PesoCalMin6", "250");
    // The link also works backwards, from a lower weight to the row above.
    EXPECT_EQ(model.Text("PesoCalMax5"), "250");
    model.Type("PesoCalMin1", "010");  // stands alone
    // PesoCalMin1 has no row above, so no upper weight changes.
    EXPECT_EQ(model.Text("PesoCalMax1"), "000");
    model.Type("PesoCalMax12", "900");  // the row past the twelfth receives it
    EXPECT_EQ(model.Text("PesoCalMin13"), "900");
    StoreAs(1);
    const GradingProgram stored = Stored(1);
    // Stored right-aligned in three characters, so "010" becomes " 10".
    EXPECT_EQ(stored.Limit[0][0], " 10");
    EXPECT_EQ(stored.Limit[0][5], "250");
    EXPECT_EQ(stored.Limit[0][12], "900");
}

TEST_F(NewProgramModelTest, WeightsFollowTheMultiplierWhenTheFieldIsLeft)
{
    struct Case {
        int multiplier;
        std::string typed;
        std::string shown;
    };
    // With multiplier 5, 1237 becomes the multiple 1235 and 9999 is held at 4995, which is 999 ×
    // 5; with multiplier 1 only three digits are kept.
    const std::vector<Case> cases = {
        {0, "7", "700"},     {5, "1237", "1235"},
        {5, "9999", "4995"}, {1, "1234", "123"},  // a fourth digit is cut
        {1, "999", "999"},
    };
    for (const Case& c : cases) {
        config.WeightMultiplier = c.multiplier;
        Editor().ApplySettings(config);
        ASSERT_TRUE(Editor().Type("PesoCalMax3", c.typed));
        EXPECT_EQ(Editor().Text("PesoCalMax3"), c.shown) << c.multiplier << " " << c.typed;
        EXPECT_EQ(Editor().Text("PesoCalMin4"), c.shown);
    }
    // After the multiplier-1 cases the field takes four characters, one more than the three digits
    // it keeps.
    EXPECT_EQ(Editor().Field("PesoCalMax3")->MaxLength, 4u);
}

TEST_F(NewProgramModelTest, EditsRoundOnlyWhenTheOperatorLeavesTheField)
{
    config.WeightMultiplier = 5;
    NewProgramModel& model = Editor();
    model.Type("NomeProgramma", "NUOVO");
    EXPECT_EQ(model.Field("PesoCalMax3")->MaxLength, 5u);  // one more digit to type over
    // Edit takes the text and the caret; nothing is rounded yet, so the next row receives the
    // unrounded 1237 as well.
    ASSERT_TRUE(model.Edit("PesoCalMax3", "1237", 4));
    EXPECT_EQ(model.Text("PesoCalMax3"), "1237");
    EXPECT_EQ(model.Text("PesoCalMin4"), "1237");
    // Leaving the field rounds it to 1235 and copies that into the next row.
    ASSERT_TRUE(model.Leave("PesoCalMax3"));
    EXPECT_EQ(model.Text("PesoCalMax3"), "1235");
    EXPECT_EQ(model.Text("PesoCalMin4"), "1235");
    StoreAs(1);
    // 1235 in grams divided by the multiplier 5 gives the stored 247.
    EXPECT_EQ(Stored(1).Limit[0][3], "247");
    // Leave returns false for a field that is not a weight.
    EXPECT_FALSE(model.Leave("NomeCal1"));  // not a weight
}

TEST_F(NewProgramModelTest, DigitAndNameFieldsKeepTheCaretWhileTyping)
{
    NewProgramModel& model = Editor();
    model.ResetForNewProgram();
    ASSERT_EQ(model.Text("Uscita1a"), "00");
    // Typing a third digit into the two-digit field keeps two digits and leaves the caret where it
    // was.
    ASSERT_TRUE(model.Edit("Uscita1a", "300", 1));
    EXPECT_EQ(model.Text("Uscita1a"), "30");
    EXPECT_EQ(model.Field("Uscita1a")->Caret, 1u);
    model.Edit("Uscita1a", "370", 2);
    EXPECT_EQ(model.Text("Uscita1a"), "37");
    model.Edit("Uscita1a", "", 0);
    // Cleared text becomes "0", and a leading space becomes a zero digit.
    EXPECT_EQ(model.Text("Uscita1a"), "0");
    model.Edit("Uscita1a", " 5", 1);
    EXPECT_EQ(model.Text("Uscita1a"), "05");

    model.Edit("NomeProgramma", "ABCDEFGHIJKLMNOPQRS", 4);  // the widget holds 16, we keep 15
    EXPECT_EQ(model.Text("NomeProgramma"), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(model.Field("NomeProgramma")->Caret, 4u);
    model.Type("NomeCal1", "GRANDE");
    model.Type("NomeCal2", "GRANDI1");
    // Calibre names are cut to six characters and class names to twenty.
    EXPECT_EQ(model.Text("NomeCal2"), "GRANDI");
    model.Type("NomeClasse", "CLASSE DI VENTI LETTERE");
    EXPECT_EQ(model.Text("NomeClasse"), "CLASSE DI VENTI LETT");
}

TEST_F(NewProgramModelTest, WithoutColourTheBasePageCarriesClassOneAndTwoExits)
{
    Save(1, NumberedProgram("UNO"));
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    EXPECT_EQ(model.Text("Uscita7e"), "05");  // class 1's first exit
    EXPECT_EQ(model.Text("Uscita7l"), "10");  // class 2's second exit
    EXPECT_EQ(model.Text("uscita1i"), "09");
    // Without colour, Uscita7e writes variant 1's first exit in row 7 and Uscita7i writes variant
    // 2's first exit.
    ASSERT_TRUE(model.Type("Uscita7e", "21"));
    model.Type("Uscita7i", "22");
    StoreAs(1);

    const GradingProgram stored = Stored(1);
    const GradingProgram original = NumberedProgram("UNO");
    EXPECT_EQ(stored.Grades[1][6].Exits[0], "21");
    EXPECT_EQ(stored.Grades[2][6].Exits[0], "22");
    // Only the typed exits change; every other exit in row 7 keeps the loaded value.
    EXPECT_EQ(stored.Grades[2][6].Exits[2], original.Grades[2][6].Exits[2]);
    EXPECT_EQ(stored.Grades[3][6].Exits, original.Grades[3][6].Exits);
    EXPECT_EQ(stored.Grades[0][6].Exits, original.Grades[0][6].Exits);
}

TEST_F(NewProgramModelTest, WithColourEachClassPageCarriesItsOwnExits)
{
    config.ColourEnabled = true;
    Save(1, NumberedProgram("UNO"));
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    // The C3_ prefix picks variant 3, and exit d of row 12 is 3 × 4 + 3 + 1 = 16.
    EXPECT_EQ(model.Text("C3_Uscita12d"), "16");
    EXPECT_EQ(model.Text("C2_PesoCalMax12"), "320");
    EXPECT_EQ(model.Text("C1_NomeCal5"), "K1-5");
    EXPECT_EQ(model.Text("Peso2"), "Peso");
    model.Type("C3_Uscita12d", "24");
    StoreAs(1);
    // Row 12 is index 11, and exit d is index 3.
    EXPECT_EQ(Stored(1).Grades[3][11].Exits[3], "24");
}

TEST_F(NewProgramModelTest, LoadingShowsTheStoredProgramWithRowsPastTheTwelfthEmpty)
{
    Save(1, NumberedProgram("UNO"));
    NewProgramModel& model = Editor();
    model.ResetForNewProgram();
    // Row 13's lower weight now holds a value that loading must clear.
    model.Type("PesoCalMax12", "900");  // fills the lower weight of row 13
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    EXPECT_EQ(model.Text("NomeProgramma"), "UNO");
    EXPECT_EQ(model.Text("PesoCalMin1"), "000");
    // Limit[0][1] is stored as " 10" and shown zero-filled.
    EXPECT_EQ(model.Text("PesoCalMin2"), "010");
    EXPECT_EQ(model.Text("PesoCalMax12"), "120");
    EXPECT_EQ(model.Text("Pconf3"), "000000");
    for (const char* empty : {"NomeCal13", "PesoCalMin13", "PesoCalMax15", "Uscita14a", "Uscita15l",
                              "Pconf13", "Nconf15", "Peso14"}) {
        // Rows 13 to 15 show empty text after loading, including the weight typed before the load.
        EXPECT_EQ(model.Text(empty), "") << empty;
    }
    EXPECT_EQ(model.MachineSpeed().Position, 80);
    EXPECT_EQ(model.FeedSpeed().Position, 200);
    EXPECT_EQ(model.Text("SpeedCal"), "8,0 tz/S");
    // GraderSpeed 80 shows as 8,0 tz/S; FeedSpeed 200 of 255 is 78,4%.
    EXPECT_EQ(model.Text("SpeedAlim"), "78,4%");
}

TEST_F(NewProgramModelTest, WithTheMultiplierWeightsShowInGramsWithFourDigits)
{
    Save(1, NumberedProgram("UNO"));
    config.WeightMultiplier = 5;
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    // Multiplier 5 shows grams in four digits: 10 shows as 0050 and 120 as 0600; storing divides
    // back, so Limit[0][12] stays 120.
    EXPECT_EQ(model.Text("PesoCalMin2"), "0050");
    EXPECT_EQ(model.Text("PesoCalMax12"), "0600");
    StoreAs(1);
    EXPECT_EQ(Stored(1).Limit[0][12], "120");
}

TEST_F(NewProgramModelTest, StoredExitsWithoutLeadingZerosKeepTheirNumber)
{
    // A file written by hand with exits and a weight that have no padding, to check the loader
    // fills them: 3 → "03", 7 → "007".
    folder.Write("programmi.lm3",
                 "[lista]\r\nprog1=UNO\r\n\r\n[prog1]\r\nuscite_cal1=3,12,0,0\r\n"
                 "peso_cal2=7\r\n");
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    EXPECT_EQ(model.Text("Uscita1a"), "03");
    EXPECT_EQ(model.Text("Uscita1b"), "12");
    EXPECT_EQ(model.Text("Uscita1c"), "00");
    EXPECT_EQ(model.Text("PesoCalMin2"), "007");
}

TEST_F(NewProgramModelTest, AMissingProgramFallsBackToTheNumberOfListedPrograms)
{
    Save(1, NumberedProgram("UNO"));
    Save(2, NumberedProgram("DUE"));
    NewProgramModel& model = Editor();
    // Program 9 is missing, and with two programs listed the editor loads number 2.
    ASSERT_TRUE(model.LoadProgramIntoEditor(9));
    EXPECT_EQ(model.Text("NomeProgramma"), "DUE");

    store.DeleteProgram(1);  // one program listed: number 1 is missing too
    model.Type("NomeProgramma", "IN CORSO");
    // With one program listed the fallback is number 1, which was deleted, so the load fails and
    // the typed name stays.
    EXPECT_FALSE(model.LoadProgramIntoEditor(9));
    EXPECT_EQ(model.Text("NomeProgramma"), "IN CORSO");
}

TEST_F(NewProgramModelTest, AWeightThatIsNoNumberStopsTheStoreBeforeTheFileChanges)
{
    Save(1, NumberedProgram("UNO"));
    const std::string before = folder.Read("programmi.lm3");
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    model.Type("NomeProgramma", "CAMBIATO");
    model.Type("PesoCalMin5", "4x2");
    const auto colour = model.ReadColourLimits();
    ASSERT_TRUE(colour.has_value());
    // "4x2" is no number: the store throws ConversionError before the file is written, and the
    // held program keeps its loaded name.
    EXPECT_THROW(model.StoreEditorAsProgram(1, *colour), ConversionError);
    EXPECT_EQ(folder.Read("programmi.lm3"), before);
    EXPECT_EQ(model.Program().Name, "UNO");
}

TEST_F(NewProgramModelTest, ANewProgramResetsTheBasePageAndKeepsTheOthers)
{
    config.ColourEnabled = true;
    Save(1, NumberedProgram("UNO"));
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    // Only the base page is reset: names empty, weights 000, exits 00, pack type Alternato; class
    // pages keep the loaded names and weights.
    model.ResetForNewProgram();
    EXPECT_EQ(model.Text("NomeProgramma"), "");
    EXPECT_EQ(model.Text("NomeCal1"), "");
    EXPECT_EQ(model.Text("PesoCalMax7"), "000");
    EXPECT_EQ(model.Text("Uscita7d"), "00");
    EXPECT_EQ(model.Text("Peso3"), "Alternato");
    EXPECT_EQ(model.Text("C1_NomeCal1"), "K1-1");
    EXPECT_EQ(model.Text("C2_PesoCalMax12"), "320");
    EXPECT_EQ(model.Text("max_col_base2"), "50");
    EXPECT_EQ(model.Text("Min_col_surf1"), "0");
    EXPECT_EQ(model.Text("max_col_surf4"), "360");
    EXPECT_EQ(model.Text("max_cov_surf3"), "100");
    EXPECT_EQ(model.Text("Lim_surface"), "50");
}

TEST_F(NewProgramModelTest, TheColourPageShowsTheProgramAndIsJudgedOnlyWhenRead)
{
    config.ColourEnabled = true;
    Save(1, NumberedProgram("UNO"));
    NewProgramModel& model = Editor();
    ASSERT_TRUE(model.LoadProgramIntoEditor(1));
    // The colour page is filled from the program only here: Nome_Classe_2 is ClassName[2] and
    // max_cov_surf4 is ClassColour[3][5].
    model.ShowColourLimits();
    EXPECT_EQ(model.Text("Nome_Classe_2"), "GIALLE");
    EXPECT_EQ(model.Text("max_cov_surf4"), "6");
    EXPECT_EQ(model.Text("shift_banda"), "55");
    auto colour = model.ReadColourLimits();
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(colour->ClassColour[3][5], 6);
    EXPECT_EQ(colour->MinimumLimit, 45);

    // Typing accepts the text; only ReadColourLimits judges the range, refusing 70000 and -1 and
    // accepting 65535.
    EXPECT_TRUE(model.Type("min_cov_surf3", "70000"));
    EXPECT_EQ(model.ReadColourLimits(), std::nullopt);
    model.Type("min_cov_surf3", "7");
    model.Type("lim_minimo", "-1");
    EXPECT_EQ(model.ReadColourLimits(), std::nullopt);
    model.Type("lim_minimo", "65535");
    colour = model.ReadColourLimits();
    ASSERT_TRUE(colour.has_value());
    StoreAs(1);
    const GradingProgram stored = Stored(1);
    // min_cov_surf3 is stored in ClassColour[2][4].
    EXPECT_EQ(stored.ClassColour[2][4], "7");
    EXPECT_EQ(stored.MinimumLimit, "65535");
}

}  // namespace
}  // namespace ortavel
