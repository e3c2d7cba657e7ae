/*
 * Checks ProgramStore against an INI-style program file: byte-exact saves compared with
 * hand-written fixtures, loads that fill defaults or refuse programs without a list entry, and the
 * list, free-number and delete operations on the [lista] section. SampleProgram gives every field
 * a distinct value, Fields flattens a record into labelled texts, and ExpectSameRecord compares
 * two flattened records entry by entry so that a failure names the field. Each test gets a fresh
 * temporary folder and a store bound to programmi.lm3 inside it, and the file does not exist until
 * a test writes or saves it. TIniFile32 reads single keys back where comparing the whole file
 * would say too little.
 */
#include "archive/program_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/inifile32.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

namespace fs = std::filesystem;
using namespace ortavel::literals;

// The fixtures were written from the key table by hand: they hold what saving key by key
// leaves in the file.
std::string Fixture(std::string_view name)
{
    // The fixtures folder is found beside this source file through __FILE__, so the source tree
    // must be present when the tests run.
    return testing::TempFolder::ReadFile(fs::path(__FILE__).parent_path() / "fixtures" / name);
}

// Every field holds a value of its own, so that a key written from the wrong field shows.
GradingProgram SampleProgram()
{
    GradingProgram program;
    program.Name = "Mele Golden è scelta"_cp;
    program.ClassName = {"BASE", "ROSSE", "GIALLE", "VERDI"};
    const std::vector<std::string> packTypes = {"Peso", "Numero", "Alternato", ""};
    for (int variant = 0; variant < kClassVariants; ++variant) {
        for (int limit = 0; limit < kLimitCount; ++limit) {
            // Limits are right-aligned to three characters, as load gives them back; variant 1,
            // limit 4 gives 100 + 10 + 20 = 130.
            program.Limit[variant][limit] = RightAlignedNumber(100 * variant + 10 + 5 * limit, 3);
        }
        for (int row = 0; row < kCalibreCount; ++row) {
            Calibre& calibre = program.Grades[variant][row];
            // Names such as "C2-3" (variant 2, row index 2) tell variant and row apart in a
            // failure message.
            calibre.Name = "C" + std::to_string(variant) + "-" + std::to_string(row + 1);
            // Variant 0, row 0 gives exits 1 to 4; variant 3, row 11 gives (47 * 4) % 23 = 4, so
            // exits 5 to 8; variant 1, row 0 gives 48 % 23 = 2, so exits 3 to 6.
            for (int exit = 0; exit < kExitsPerCalibre; ++exit) {
                // Without leading zeros: the save adds them.
                calibre.Exits[exit] = std::to_string((variant * 12 + row) * 4 % 23 + exit + 1);
            }
        }
    }
    for (int row = 0; row < kCalibreCount; ++row) {
        program.PackWeight[row] = std::to_string(1000 + row);
        program.PackCount[row] = std::to_string(row + 1);
        // Row index modulo 4 cycles Peso, Numero, Alternato and an empty type, so rows 3, 7 and 11
        // show how an empty criterion is saved.
        program.PackType[row] = packTypes[row % packTypes.size()];
    }
    // These differ from the defaults load gives (0 for the speeds, 50 for the other three), so a
    // key that failed to load shows.
    program.GraderSpeed = "12";
    program.FeedSpeed = "7";
    program.FacetLimit = "40";
    program.MinimumLimit = "45";
    program.BandShift = "55";
    for (int colourClass = 0; colourClass < kClassVariants; ++colourClass) {
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            // Class 2, limit 1 gives 21, the value a save without colour is expected to leave in
            // the file.
            program.ClassColour[colourClass][limit] = std::to_string(colourClass * 10 + limit);
        }
    }
    return program;
}

// The record as labelled texts, so that a difference names its field.
std::vector<std::string> Fields(const GradingProgram& program)
{
    // Order matters only in that both records are flattened the same way, so equal indexes name
    // the same field.
    std::vector<std::string> fields = {"Name " + program.Name,
                                       "GraderSpeed " + program.GraderSpeed,
                                       "FeedSpeed " + program.FeedSpeed,
                                       "FacetLimit " + program.FacetLimit,
                                       "MinimumLimit " + program.MinimumLimit,
                                       "BandShift " + program.BandShift};
    // Labels carry the index in brackets, for example "class 2 Exit0[5] 7", so EXPECT_EQ output
    // locates the field.
    const auto add = [&](std::string label, int index, const std::string& value) {
        fields.push_back(label + "[" + std::to_string(index) + "] " + value);
    };
    for (int variant = 0; variant < kClassVariants; ++variant) {
        const std::string prefix = "class " + std::to_string(variant) + " ";
        add(prefix + "ClassName", 0, program.ClassName[variant]);
        for (int limit = 0; limit < kLimitCount; ++limit) {
            add(prefix + "Limit", limit, program.Limit[variant][limit]);
        }
        for (int row = 0; row < kCalibreRows; ++row) {
            const Calibre& calibre = program.Grades[variant][row];
            add(prefix + "Name", row, calibre.Name);
            for (int exit = 0; exit < kExitsPerCalibre; ++exit) {
                add(prefix + "Exit" + std::to_string(exit), row, calibre.Exits[exit]);
            }
        }
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            add(prefix + "ClassColour", limit, program.ClassColour[variant][limit]);
        }
    }
    for (int row = 0; row < kCalibreRows; ++row) {
        add("PackWeight", row, program.PackWeight[row]);
        add("PackCount", row, program.PackCount[row]);
        add("PackType", row, program.PackType[row]);
    }
    return fields;
}

// Names each field that differs, rather than printing two records of a thousand fields.
void ExpectSameRecord(const GradingProgram& actual, const GradingProgram& expected)
{
    const std::vector<std::string> actualFields = Fields(actual);
    const std::vector<std::string> expectedFields = Fields(expected);
    // Fields yields the same number of entries for any record, so indexing both vectors stays in
    // range; every differing field is reported, not only the first.
    for (std::size_t index = 0; index < expectedFields.size(); ++index) {
        EXPECT_EQ(actualFields[index], expectedFields[index]);
    }
}

class ProgramStoreTest : public ::testing::Test {
protected:
    // File name inside the temporary folder; the helpers, ReadKey and the store all use this same
    // path.
    static constexpr std::string_view kFile = "programmi.lm3";

    void WriteFile(std::string_view bytes) const { folder_.Write(kFile, bytes); }
    std::string FileBytes() const { return folder_.Read(kFile); }
    std::string ReadKey(std::string_view section, std::string_view key) const
    {
        // The "<missing>" default lets a test tell an absent key from an empty value.
        return TIniFile32(folder_ / kFile).ReadValue(section, key, "<missing>");
    }

    testing::TempFolder folder_;
    // Declared after folder_, so the folder is constructed first and its path is ready when the
    // store is built.
    ProgramStore store_{folder_ / kFile};
};

TEST_F(ProgramStoreTest, SavedFileHoldsTheKeysInTableOrderByteForByte)
{
    // Each pass deletes the file first, so the save starts from nothing and its output can be
    // compared with a whole fixture.
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "no colour");
        fs::remove(folder_ / kFile);
        GradingProgram program = SampleProgram();
        // SaveProgram takes the record by reference and pads its exits in place, which the checks
        // below see.
        store_.SaveProgram(7, program, colour);
        EXPECT_EQ(FileBytes(),
                  Fixture(colour ? "programmi_colore.lm3" : "programmi_senza_colore.lm3"));
        // The record itself now holds the exits with two digits.
        EXPECT_EQ(program.Grades[0][0].Exits, (std::array<std::string, 4>{"01", "02", "03", "04"}));
        EXPECT_EQ(program.Grades[3][11].Exits,
                  (std::array<std::string, 4>{"05", "06", "07", "08"}));
    }
}

TEST_F(ProgramStoreTest, SavingAmongOtherProgramsChangesOnlyWhatItsKeysReach)
{
    // Program 2 is replaced in the middle of the file (colour keys it lacked join the end of
    // its body); program 4 is new (its list entry lands after the list's empty line).
    WriteFile(Fixture("programmi_intorno.lm3"));
    GradingProgram program = SampleProgram();
    store_.SaveProgram(2, program, true);
    // The same record goes to program 4 without colour, so both save paths meet in one file.
    store_.SaveProgram(4, program, false);
    // The fixture holds the whole file after both saves, so any byte changed outside the two
    // programs fails.
    EXPECT_EQ(FileBytes(), Fixture("programmi_intorno_salvato.lm3"));
}

TEST_F(ProgramStoreTest, LoadGivesBackWhatWasSaved)
{
    GradingProgram saved = SampleProgram();
    store_.SaveProgram(7, saved, true);
    GradingProgram expected = saved;  // exits now padded
    for (std::string& type : expected.PackType) {
        if (type.empty()) {
            type = "Alternato";  // saved as "A"; rows 13 to 15 are cleared to it
        }
    }

    // Row 14 of class 1 and pack row 15 are seeded with text, so the comparison shows that load
    // replaces them rather than leaving them.
    GradingProgram loaded;
    loaded.Grades[1][13].Name = "row 14 is cleared";
    loaded.PackWeight[14] = "row 15 is cleared";
    // The save created the list entry for 7, which load needs before it returns true.
    ASSERT_TRUE(store_.LoadProgram(7, loaded));
    ExpectSameRecord(loaded, expected);
}

TEST_F(ProgramStoreTest, MissingKeysLoadTheirDefaults)
{
    // Only the list entry exists; every key of the program's section is absent and takes its
    // default.
    WriteFile("[lista]\r\nprog1=Solo nome\r\n");
    // Starting from the sample record shows which fields load overwrites with defaults and which
    // it leaves.
    GradingProgram program = SampleProgram();
    ASSERT_TRUE(store_.LoadProgram(1, program));

    // The name comes from the list entry, since the file has no program section at all.
    EXPECT_EQ(program.Name, "Solo nome");
    EXPECT_EQ(program.ClassName,
              (std::array<std::string, 4>{"CLASSE BASE", "CLASSE 1", "CLASSE 2", "CLASSE 3"}));
    // Limits default to 0, right-aligned to three characters like loaded values.
    EXPECT_EQ(program.Limit[2][12], "  0");
    EXPECT_EQ(program.Grades[3][11].Name, "");
    EXPECT_EQ(program.Grades[2][5].Exits, (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(program.PackWeight[0], "0");
    EXPECT_EQ(program.PackCount[11], "0");
    EXPECT_EQ(program.PackType[0], "Peso");  // the default "0" names no criterion
    EXPECT_EQ(program.GraderSpeed, "0");
    EXPECT_EQ(program.FeedSpeed, "0");
    EXPECT_EQ(program.FacetLimit, "50");
    EXPECT_EQ(program.MinimumLimit, "50");
    EXPECT_EQ(program.BandShift, "50");
    using Colours = std::array<std::string, kColourLimitsPerClass>;
    // In each class the first two defaults step through 0, 30, 50, 70 and 100, each class starting
    // where the previous one ends; the other four are the same for every class.
    EXPECT_EQ(program.ClassColour[0], (Colours{"0", "30", "0", "360", "0", "100"}));
    EXPECT_EQ(program.ClassColour[1], (Colours{"30", "50", "0", "360", "0", "100"}));
    EXPECT_EQ(program.ClassColour[2], (Colours{"50", "70", "0", "360", "0", "100"}));
    EXPECT_EQ(program.ClassColour[3], (Colours{"70", "100", "0", "360", "0", "100"}));
}

TEST_F(ProgramStoreTest, LoadNeedsANonEmptyListEntryEvenWhenTheSectionExists)
{
    // The section holds keys of its own, so a failed load here can only come from the list entry.
    const std::string section = "[prog1]\r\nnome_classe=X\r\ncal_velocita=9\r\n";
    // No entry, an empty value, a blank value, the key in another case and the entry in another
    // section: none counts as a list entry for program 1.
    const std::vector<std::string> lists = {"[lista]\r\n", "[lista]\r\nprog1=\r\n",
                                            "[lista]\r\nprog1= \r\n", "[lista]\r\nProg1=Mele\r\n",
                                            "[altra]\r\nprog1=Mele\r\n"};
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        WriteFile(list + section);
        GradingProgram program = SampleProgram();
        EXPECT_FALSE(store_.LoadProgram(1, program));
        // A failed load leaves the record exactly as it was.
        ExpectSameRecord(program, SampleProgram());
    }
}

TEST_F(ProgramStoreTest, MissingFileIsAnEmptyStoreAndIsNotCreated)
{
    GradingProgram program = SampleProgram();
    // All four calls run on a missing file, and none of them may create it.
    EXPECT_TRUE(store_.ListPrograms().empty());
    EXPECT_FALSE(store_.LoadProgram(1, program));
    // With no list every number is free, so the smallest, 1, is returned.
    EXPECT_EQ(store_.FirstFreeProgramNumber(), 1);
    store_.DeleteProgram(1);
    EXPECT_FALSE(folder_.Exists(kFile));
}

TEST_F(ProgramStoreTest, ColourKeysSavedWithoutColourKeepWhatTheFileHeld)
{
    GradingProgram program = SampleProgram();
    // Saving with colour first puts every class key in the file; the save without colour then
    // shows which keys it leaves alone.
    store_.SaveProgram(5, program, true);

    GradingProgram changed = program;
    changed.ClassName = {"B2", "R2", "G2", "V2"};
    changed.Limit[0][4] = "99";
    changed.Limit[1][4] = "98";
    changed.Grades[0][2].Name = "base nuovo";
    changed.Grades[2][2].Name = "classe 2 nuovo";
    changed.Grades[3][2].Exits = {"9", "9", "9", "9"};  // exits are always written
    changed.PackWeight[0] = "1";
    changed.FacetLimit = "1";
    changed.ClassColour[2][1] = "1";
    // The expected values below show that without colour class 0's name, limits and calibre names
    // and every class's exits are written, while the other classes' names, limits and calibre
    // names, pack rows, facet limit and colours keep what the file held.
    store_.SaveProgram(5, changed, false);

    GradingProgram loaded;
    ASSERT_TRUE(store_.LoadProgram(5, loaded));
    EXPECT_EQ(loaded.ClassName, (std::array<std::string, 4>{"B2", "ROSSE", "GIALLE", "VERDI"}));
    // "99" is written and loads right-aligned as " 99"; class 1 still shows the 130 from the first
    // save.
    EXPECT_EQ(loaded.Limit[0][4], " 99");
    EXPECT_EQ(loaded.Limit[1][4], "130");
    EXPECT_EQ(loaded.Grades[0][2].Name, "base nuovo");
    EXPECT_EQ(loaded.Grades[2][2].Name, "C2-3");
    EXPECT_EQ(loaded.Grades[3][2].Exits, (std::array<std::string, 4>{"09", "09", "09", "09"}));
    EXPECT_EQ(loaded.PackWeight[0], "1000");
    EXPECT_EQ(loaded.FacetLimit, "40");
    EXPECT_EQ(loaded.ClassColour[2][1], "21");

    // Saved with colour again, the class values of the record reach the file.
    store_.SaveProgram(5, changed, true);
    ASSERT_TRUE(store_.LoadProgram(5, loaded));
    EXPECT_EQ(loaded.ClassName, changed.ClassName);
    EXPECT_EQ(loaded.Limit[1][4], " 98");
    EXPECT_EQ(loaded.Grades[2][2].Name, "classe 2 nuovo");
    EXPECT_EQ(loaded.ClassColour[2][1], "1");
}

TEST_F(ProgramStoreTest, ClassKeysNeverWrittenLoadTheirDefaults)
{
    GradingProgram program = SampleProgram();
    // Saving without colour into an empty file never writes the other classes' keys, so load gives
    // their defaults while the keys that were written come back.
    store_.SaveProgram(1, program, false);
    GradingProgram loaded;
    ASSERT_TRUE(store_.LoadProgram(1, loaded));
    EXPECT_EQ(loaded.ClassName,
              (std::array<std::string, 4>{"BASE", "CLASSE 1", "CLASSE 2", "CLASSE 3"}));
    EXPECT_EQ(loaded.Limit[1][0], "  0");
    EXPECT_EQ(loaded.Grades[1][0].Name, "");
    // Class 1, row 0 exits (48 % 23 = 2, plus 1 to 4) are written even without colour, padded to
    // two digits.
    EXPECT_EQ(loaded.Grades[1][0].Exits, (std::array<std::string, 4>{"03", "04", "05", "06"}));
    EXPECT_EQ(loaded.PackWeight[0], "0");
    EXPECT_EQ(loaded.FacetLimit, "50");
    EXPECT_EQ(loaded.ClassColour[3][0], "70");
}

TEST_F(ProgramStoreTest, ExitListsLoadAsTheirPartsAndSaveWithTwoDigits)
{
    // stored is the raw key value, or nullopt when the key is absent from the section.
    struct Case {
        std::optional<std::string> stored;
        std::array<std::string, 4> loaded;
    };
    const std::vector<Case> cases = {
        {"3,12,0,0", {"3", "12", "0", "0"}},  {"05,24,00,01", {"05", "24", "00", "01"}},
        {"7", {"7", "0", "0", "0"}},  // parts missing from a short list are unused exits
        {"7,8,", {"7", "8", "", "0"}},        {"1,,3,4", {"1", "", "3", "4"}},
        {"1,2,3,4,5", {"1", "2", "3", "4"}},  // a fifth part names no exit
        {std::nullopt, {"0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("missing"));
        // Key uscite_cal_c2_6 holds the exits of class 2, row index 5, which load puts in
        // Grades[2][5].
        WriteFile("[lista]\r\nprog1=P\r\n[prog1]\r\n" +
                  (c.stored ? "uscite_cal_c2_6=" + *c.stored + "\r\n" : std::string()));
        GradingProgram program;
        ASSERT_TRUE(store_.LoadProgram(1, program));
        EXPECT_EQ(program.Grades[2][5].Exits, c.loaded);
    }

    // Class 0, row index 0 uses the shorter key form uscite_cal1.
    WriteFile("[lista]\r\nprog1=P\r\n[prog1]\r\nuscite_cal1=3,12,0,0\r\n");
    GradingProgram program;
    ASSERT_TRUE(store_.LoadProgram(1, program));
    // Saving the loaded record pads every part, zeros included, both in the file and in the
    // record.
    store_.SaveProgram(1, program, false);
    EXPECT_EQ(ReadKey("prog1", "uscite_cal1"), "03,12,00,00");
    EXPECT_EQ(program.Grades[0][0].Exits, (std::array<std::string, 4>{"03", "12", "00", "00"}));
}

TEST_F(ProgramStoreTest, LimitsLoadRightAlignedInThreeCharacters)
{
    // Stored texts are read as integers, hex and surrounding blanks accepted and anything
    // unreadable giving 0, then right-aligned to three characters; a wider value such as 1234 is
    // kept whole.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"7", "  7"},   {"123", "123"}, {"1234", "1234"}, {"-5", " -5"},         {"0x1F", " 31"},
        {"abc", "  0"}, {"", "  0"},    {" 12 ", " 12"},  {std::nullopt, "  0"},
    };
    for (const auto& [stored, loaded] : cases) {
        SCOPED_TRACE(stored.value_or("missing"));
        // peso_cal_c3_13 is the limit key that load puts in Limit[3][12].
        WriteFile("[lista]\r\nprog1=P\r\n[prog1]\r\n" +
                  (stored ? "peso_cal_c3_13=" + *stored + "\r\n" : std::string()));
        GradingProgram program;
        ASSERT_TRUE(store_.LoadProgram(1, program));
        EXPECT_EQ(program.Limit[3][12], loaded);
    }
}

TEST_F(ProgramStoreTest, PackagingCriterionLoadsFromItsFirstLetterOnly)
{
    // Only upper-case A, N and P as first letter set a criterion; any other text, an absent key
    // included, leaves the field as it was.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"A", "Alternato"}, {"Numero", "Numero"}, {"P", "Peso"}, {"X", "prima"},
        {"a", "prima"},     {"0", "prima"},       {"", "prima"}, {std::nullopt, "prima"},
    };
    for (const auto& [stored, loaded] : cases) {
        SCOPED_TRACE(stored.value_or("missing"));
        WriteFile("[lista]\r\nprog1=P\r\n[prog1]\r\n" +
                  (stored ? "tipo_conf12=" + *stored + "\r\n" : std::string()));
        GradingProgram program;
        // Seeding "prima" shows when load leaves the field untouched.
        program.PackType[11] = "prima";
        ASSERT_TRUE(store_.LoadProgram(1, program));
        EXPECT_EQ(program.PackType[11], loaded);
    }
}

TEST_F(ProgramStoreTest, PackagingCriterionSavesItsFirstLetterAndAnUnknownOneNothing)
{
    // An empty type saves as A, a known word as its upper-case first letter, and an unknown word
    // writes nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "A"},  {"Alternato", "A"}, {"Numero", "N"},
        {"P", "P"}, {"Misto", "X"},     {"peso", "X"},  // lower case is unknown as well
    };
    for (const auto& [type, stored] : cases) {
        SCOPED_TRACE("'" + type + "'");
        // The X written first is what the key still holds when an unknown criterion writes
        // nothing.
        WriteFile("[lista]\r\nprog1=P\r\n[prog1]\r\ntipo_conf1=X\r\n");
        GradingProgram program = SampleProgram();
        program.PackType[0] = type;
        store_.SaveProgram(1, program, true);
        EXPECT_EQ(ReadKey("prog1", "tipo_conf1"), stored);
    }
}

TEST_F(ProgramStoreTest, BadLimitStopsTheSaveAfterTheKeysWrittenBeforeIt)
{
    GradingProgram program = SampleProgram();
    program.Limit[0][5] = "x";  // "peso_cal6", written with calibre 5
    program.Grades[0][11].Exits[0] = "4";
    // The save throws ConversionError on the bad limit, and the keys written before it stay, so
    // the file equals the full fixture cut just before peso_cal6=.
    try {
        store_.SaveProgram(7, program, true);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
    }
    const std::string full = Fixture("programmi_colore.lm3");
    EXPECT_EQ(FileBytes(), full.substr(0, full.find("peso_cal6=")));
    EXPECT_EQ(program.Grades[0][11].Exits[0], "04");  // padded before anything was written

    // Without colour the class limits are not written, so not converted either.
    program.Limit[0][5] = " 35";
    // Class 2 limits are converted only when written, so "1x" is harmless here once class 0's
    // limit is valid again.
    program.Limit[2][0] = "1x";
    EXPECT_NO_THROW(store_.SaveProgram(7, program, false));
}

TEST_F(ProgramStoreTest, ListShowsNonEmptyEntriesByNumberWithNamesCutTo255)
{
    // A 300-character name checks the 255-character cut in the list.
    const std::string longName(300, 'n');
    // The entries for 4 (empty), 0 and 1000 (outside 1 to 999) and 05 (leading zero) are not
    // listed, and the second prog3 loses to the first.
    WriteFile(
        "[lista]\r\nprog12=Dodici\r\nprog3= Tre \r\nprog4=\r\nprog0=Zero\r\n"
        "prog1000=Mille\r\nprog05=Cinque\r\nprog999=" +
        longName + "\r\nprog3=Doppio\r\n");
    const auto programs = store_.ListPrograms();
    ASSERT_EQ(programs.size(), 3u);
    // Entries come back sorted by number, with names trimmed of blanks.
    EXPECT_EQ(programs[0].Number, 3);
    EXPECT_EQ(programs[0].Name, "Tre");
    EXPECT_EQ(programs[1].Number, 12);
    EXPECT_EQ(programs[2].Number, 999);
    EXPECT_EQ(programs[2].Name, longName.substr(0, 255));

    GradingProgram program;
    // Load takes the name from the same entry, without the cut.
    ASSERT_TRUE(store_.LoadProgram(999, program));
    EXPECT_EQ(program.Name, longName);  // only the list cuts it
}

TEST_F(ProgramStoreTest, FirstFreeNumberIsTheSmallestWithoutAListEntry)
{
    WriteFile("[lista]\r\nprog1=A\r\nprog2=B\r\nprog4=D\r\n");
    // 3 is the smallest number with no entry.
    EXPECT_EQ(store_.FirstFreeProgramNumber(), 3);
    // An empty entry counts as free, so 1 is returned though its key exists.
    WriteFile("[lista]\r\nprog1=\r\nprog2=B\r\n");
    EXPECT_EQ(store_.FirstFreeProgramNumber(), 1);

    std::string full = "[lista]\r\n";
    // Every number from the highest down to 1 gets an entry, so none is free and
    // FirstFreeProgramNumber returns 0; the 999 listed entries show the range is 1 to 999.
    for (int number = kHighestProgramNumber; number >= 1; --number) {
        full += "prog" + std::to_string(number) + "=P\r\n";
    }
    WriteFile(full);
    EXPECT_EQ(store_.FirstFreeProgramNumber(), 0);
    EXPECT_EQ(store_.ListPrograms().size(), 999u);
}

TEST_F(ProgramStoreTest, DeleteRemovesTheListEntryAndTheSectionOnly)
{
    // The prog3 section must survive byte for byte, showing that deletion stops at the next
    // section header.
    const std::string third = "[prog3]\r\nnome_classe=C\r\n\r\n";
    // prog2's section holds a key named prog3, so the test shows that it goes with its section
    // while the list's prog3 entry stays.
    WriteFile(
        "\r\n[lista]\r\nprog1=A\r\nprog2=B\r\nprog3=C\r\n\r\n"
        "[prog1]\r\nnome_classe=A\r\n\r\n"
        "[prog2]\r\nnome_classe=B\r\nprog3=x\r\n\r\n" +
        third + "[prog4]\r\n");
    store_.DeleteProgram(2);
    // The file's leading empty line and the empty line that ended prog2's section both survive the
    // delete.
    EXPECT_EQ(FileBytes(),
              "\r\n[lista]\r\nprog1=A\r\nprog3=C\r\n\r\n"
              "[prog1]\r\nnome_classe=A\r\n\r\n"
              "\r\n" +
                  third + "[prog4]\r\n");
    EXPECT_EQ(store_.FirstFreeProgramNumber(), 2);

    const std::string before = FileBytes();
    // Deleting a number that is already gone leaves the file unchanged.
    store_.DeleteProgram(2);
    EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace ortavel
