/*
 * Exercises TIniFile32 on a file in a fresh temporary folder per test, checking both what reads
 * return and the exact bytes writes leave. Lines split at CR, LF or CR LF; sections match their
 * whole header line without regard to case, while keys match exactly after trimming. A change that
 * finds something to do rewrites the whole file with CR LF ends; one that finds nothing leaves the
 * file alone. The scripted tests replay each run of changes on one long-lived object, on a fresh
 * object per change and inside WithDeferredSave, and demand the same bytes from each.
 */
#include "config/inifile32.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Each test gets its own temporary folder; File() names programmi.lm3 in it, which exists only
// once a test writes it.
class IniFile32Test : public ::testing::Test {
protected:
    static constexpr std::string_view kFile = "programmi.lm3";

    fs::path File() const { return folder_ / kFile; }

    testing::TempFolder folder_;
};

TEST_F(IniFile32Test, EveryLineEndEndsALine)
{
    // A lone CR, a lone LF and CR LF each end one line, so "\r\n\r\n" gives exactly one empty
    // line, and the last line counts without any end.
    folder_.Write(kFile, "[a]\rx=1\ny=2\r\n\r\n;z=3");
    const TIniFile32 ini(File());
    EXPECT_EQ(ini.Lines(), (Lines{"[a]", "x=1", "y=2", "", ";z=3"}));
}

TEST_F(IniFile32Test, MissingFileHasNoLinesAndIsNotCreated)
{
    const TIniFile32 ini(File());
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_EQ(ini.ReadValue("a", "x", "d"), "d");
    // Constructing and reading leave a missing file missing; only a write creates it.
    EXPECT_FALSE(folder_.Exists(kFile));
}

TEST_F(IniFile32Test, ReadValueMatchesKeysExactlyAndSectionsWithoutRegardToCase)
{
    folder_.Write(kFile,
                  "[Lotto]\r\n"
                  "vuoto=\r\n"
                  " nome =  Mele  \r\n"
                  ";nota=x\r\n"
                  "doppio=1\r\n"
                  "doppio=2\r\n"
                  "[Spazio] \r\n"
                  "dentro=t\r\n"
                  " [Davanti]\r\n"
                  "d=1\r\n");
    const TIniFile32 ini(File());
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Lotto", "vuoto", "default"},    // present but empty
        {"lotto", "nome", "Mele"},        // section in lower case, name and value trimmed
        {"Lotto", "Nome", "default"},     // key case differs
        {"Lotto", ";nota", "x"},          // no comments
        {"Lotto", "doppio", "1"},         // the first line wins
        {"Spazio", "dentro", "default"},  // header with a trailing blank is not found...
        {"Lotto", "dentro", "default"},   // ...but still ends the body before it
        {"Davanti", "d", "default"},      // header with a leading blank
        {"Manca", "nome", "default"},     // missing section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadValue(c.section, c.key, "default"), c.expected);
    }
}

TEST_F(IniFile32Test, ReadIntegerValueTakesDecimalOrZeroXHexadecimalAndNeverThrows)
{
    // The text is trimmed, then read as decimal with an optional sign or as 0x or 0X and hex
    // digits taken as a 32-bit pattern, so 0xFFFFFFFF is -1; a hex value past 32 bits, a decimal
    // outside int, a sign before 0x or any stray character gives the default.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},          {"  -12  ", -12},
        {"+7", 7},           {"-2147483648", INT_MIN},
        {"0x1F", 31},        {"0X1f", 31},
        {"0xFFFFFFFF", -1},  {"0x", -5},  // too short for hexadecimal, and not decimal
        {"12a", -5},         {"", -5},
        {"4 2", -5},         {"$1F", -5},  // the decimal reading takes no other hexadecimal form
        {"-0x1F", -5},       {"0x 1F", -5},
        {"0xG", -5},         {"2147483648", -5},
        {"0x100000000", -5},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("'" + text + "'");
        // Each case writes its own file and reads it with a new object, so nothing carries over
        // from the case before.
        folder_.Write(kFile, "[n]\r\nv=" + text + "\r\n");
        const TIniFile32 ini(File());
        EXPECT_EQ(ini.ReadIntegerValue("n", "v", -5), expected);
    }
}

TEST_F(IniFile32Test, ReadSectionKeysListsNonEmptyNamesInFileOrder)
{
    folder_.Write(kFile, "[a]\r\nz=1\r\n\r\nsenza\r\n b =2\r\n=3\r\n;c=4\r\n[b]\r\nw=5\r\n");
    const TIniFile32 ini(File());
    // The stale entry shows the list is replaced, not appended to; names come trimmed, lines
    // without '=' or with an empty name are skipped, and comment lines are kept.
    Lines keys = {"stale"};
    ini.ReadSectionKeys("A", keys);
    EXPECT_EQ(keys, (Lines{"z", "b", ";c"}));
    ini.ReadSectionKeys("manca", keys);
    EXPECT_TRUE(keys.empty());
}

TEST_F(IniFile32Test, WriteValueRewritesWholeFile)
{
    struct Case {
        const char* name;
        std::optional<std::string> before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A new section goes after one empty line, so even a missing file starts with CR LF; a new key
    // goes straight before the next header, after the section's trailing empty lines.
    const std::vector<Case> cases = {
        {"new section in a missing file", std::nullopt, "S", "k", "v", "\r\n[S]\r\nk=v\r\n"},
        {"new section after an empty line", "[a]\r\nx=1\r\n", "b", "y", "2",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        {"empty key writes the header only", "[a]\r\n", "b", "", "2", "[a]\r\n\r\n[b]\r\n"},
        {"new key directly before the next header, after empty lines",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
         "[a]\r\nx=1\r\n\r\nz=3\r\n[b]\r\ny=2\r\n"},
        {"replaced in place, written as given, line ends made CR LF", "[Lotto]\nnome=Mele\rK=1",
         "lotto", "nome", " Pere ", "[Lotto]\r\nnome= Pere \r\nK=1\r\n"},
        {"key case differs: a new line", "[a]\r\nNome=1\r\n", "a", "nome", "2",
         "[a]\r\nNome=1\r\nnome=2\r\n"},
        {"header with a trailing blank: a new section", "[a] \r\nx=1\r\n", "a", "x", "2",
         "[a] \r\nx=1\r\n\r\n[a]\r\nx=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a missing file does nothing, so each case starts from exactly its before bytes
        // or from no file.
        fs::remove(File());
        if (c.before) {
            folder_.Write(kFile, *c.before);
        }
        TIniFile32 ini(File());
        ini.WriteValue(c.section, c.key, c.value);
        EXPECT_EQ(folder_.Read(kFile), c.after);
    }
}

TEST_F(IniFile32Test, WriteIntegerValueWritesPlainDecimal)
{
    TIniFile32 ini(File());
    ini.WriteIntegerValue("n", "v", -42);
    // A missing file gets the same leading empty line as WriteValue gives it.
    EXPECT_EQ(folder_.Read(kFile), "\r\n[n]\r\nv=-42\r\n");
    EXPECT_EQ(ini.ReadIntegerValue("n", "v", 0), -42);
}

TEST_F(IniFile32Test, EveryWriteSavesEvenWhenNothingChanged)
{
    folder_.Write(kFile, "[a]\r\nx=1\r\n");
    TIniFile32 ini(File());
    // The object read the file once when built, so a write, even of the value already there or of
    // an empty key for an existing section, puts its own lines back over the change made
    // elsewhere.
    folder_.Write(kFile, "changed elsewhere");
    ini.WriteValue("a", "x", "1");
    EXPECT_EQ(folder_.Read(kFile), "[a]\r\nx=1\r\n");
    folder_.Write(kFile, "changed elsewhere");
    ini.WriteValue("a", "", "1");
    EXPECT_EQ(folder_.Read(kFile), "[a]\r\nx=1\r\n");
}

TEST_F(IniFile32Test, DeleteKeyRemovesTheFirstMatchingLineOfTheSection)
{
    folder_.Write(kFile, "[a]\r\nx=1\r\ny=2\r\nx=3\r\n[b]\r\nx=4\r\n");
    TIniFile32 ini(File());
    ini.DeleteKey("A", "x");
    // Only the first x of [a] goes; the later x and the one in [b] stay, and the section name
    // matches without regard to case.
    EXPECT_EQ(folder_.Read(kFile), "[a]\r\ny=2\r\nx=3\r\n[b]\r\nx=4\r\n");
}

TEST_F(IniFile32Test, DeleteOrEraseOfSomethingMissingDoesNotSave)
{
    const std::string before = "[a]\r\nX=1\r\n\r\nsenza\r\n[b] \r\nx=2\r\n";
    folder_.Write(kFile, before);
    TIniFile32 ini(File());
    folder_.Write(kFile, "changed elsewhere");
    ini.DeleteKey("a", "x");  // key case differs
    ini.DeleteKey("a", "y");
    ini.DeleteKey("a", "");  // an empty key names neither the blank line nor "senza"
    ini.DeleteKey("c", "X");
    ini.EraseSection("b");  // only "[b] " exists
    // Nothing was found, so the file keeps the outside change and the lines are unchanged.
    EXPECT_EQ(folder_.Read(kFile), "changed elsewhere");
    EXPECT_EQ(ini.Lines(), (Lines{"[a]", "X=1", "", "senza", "[b] ", "x=2"}));
}

TEST_F(IniFile32Test, EraseSectionLeavesAnEmptyLineUnlessItWasFirst)
{
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        std::string after;
    };
    // The header and every line up to the next header line, empty ones included, become one empty
    // line, or nothing when the header was the file's first line.
    const std::vector<Case> cases = {
        {"first section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "A", "[b]\r\ny=2\r\n"},
        {"middle section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n[c]\r\n", "b",
         "[a]\r\nx=1\r\n\r\n\r\n[c]\r\n"},
        {"body ends at a header the lookup cannot find", "[a]\r\n[b]\r\ny=2\r\n[c] \r\nz=3\r\n",
         "b", "[a]\r\n\r\n[c] \r\nz=3\r\n"},
        {"only section", "[a]\r\nx=1\r\n", "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Write(kFile, c.before);
        TIniFile32 ini(File());
        ini.EraseSection(c.section);
        EXPECT_EQ(folder_.Read(kFile), c.after);
    }
}

TEST_F(IniFile32Test, EmptyLinesAccumulateWhereSectionsAreErasedAndWrittenAgain)
{
    TIniFile32 ini(File());
    ini.WriteValue("a", "x", "1");
    ini.WriteValue("b", "y", "2");
    ini.EraseSection("b");
    ini.WriteValue("b", "y", "3");
    // The first write gives "", [a], x=1; the second adds "", [b], y=2; erasing [b] leaves one
    // empty line in its place; the last write adds another before [b], three empty lines in all.
    EXPECT_EQ(folder_.Read(kFile), "\r\n[a]\r\nx=1\r\n\r\n\r\n\r\n[b]\r\ny=3\r\n");
}

TEST_F(IniFile32Test, OfTwoHeadersOfOneSectionTheFirstHoldsIt)
{
    folder_.Write(kFile, "[a]\r\nx=1\r\n[A]\r\nx=2\r\ny=3\r\n");
    TIniFile32 ini(File());
    EXPECT_EQ(ini.ReadValue("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadValue("a", "y", "-"), "-");
    // The new key goes at the end of the first [a] body, before [A], whose keys stay out of reach.
    ini.WriteValue("a", "y", "4");
    EXPECT_EQ(folder_.Read(kFile), "[a]\r\nx=1\r\ny=4\r\n[A]\r\nx=2\r\ny=3\r\n");
}

// Runs of changes as a store makes them: new sections, new keys in a section that has others
// after it, replaced values, deletions, a section erased and written again, and lines that are
// section lines themselves.
using Step = std::function<void(TIniFile32&)>;

struct Script {
    const char* name;
    std::vector<Step> steps;
};

// Each step is a call to replay on any TIniFile32; the lambdas keep pointers to string literals,
// which last for the whole program, and the static vector is built once.
const std::vector<Script>& Scripts()
{
    const auto write = [](const char* section, const char* key, const char* value) -> Step {
        return [=](TIniFile32& ini) { ini.WriteValue(section, key, value); };
    };
    const auto deleteKey = [](const char* section, const char* key) -> Step {
        return [=](TIniFile32& ini) { ini.DeleteKey(section, key); };
    };
    const auto erase = [](const char* section) -> Step {
        return [=](TIniFile32& ini) { ini.EraseSection(section); };
    };
    static const std::vector<Script> scripts = {
        {"keys into every section",
         {write("lista", "prog2", "Pere"), write("PROG1", "nome", "Mele"),
          write("prog1", "nuova", "1"),
          [](TIniFile32& ini) { ini.WriteIntegerValue("prog1", "peso", 12); },
          write("prog2", "nome", "Pere"), write("prog2", "altra", "2"),
          write("lista", "prog3", "Uva"), write("prog1", "", "x")}},
        {"deletions and sections written again",
         {deleteKey("lista", "prog1"), deleteKey("lista", "manca"), erase("prog1"),
          write("lista", "prog1", "Mele"), write("prog1", "nome", "Mele"), erase("lista"),
          write("coda", "k", "v"), erase("coda"), write("lista", "prog2", "Pere")}},
        {"lines that are section lines",
         {write("lista", "[prog1", "]"),  // "[prog1=]" now ends the list's body
          write("lista", "prog9", "Kiwi"), write("prog1", "nome", "Mele"),
          write("prog1=", "k", "v"),  // the header written above
          write("prog1", "nome", "[Mele]"), write("lista", "[prog2", "1"),
          write("lista", "[prog2", "]"),  // a body line replaced by a section line
          write("lista", "prog8", "Fichi"), deleteKey("lista", "[prog1"),
          write("lista", "prog7", "Uva"), write("prog2=", "k", "w")}},
    };
    return scripts;
}

// Sections that the lookup finds, one it cannot find, and a header written twice.
const std::vector<std::string>& ScriptFiles()
{
    // The empty file, a file with a leading empty line, two headers differing only in case, a
    // header with a trailing blank and a section with no body, and a file whose first section is
    // empty.
    static const std::vector<std::string> files = {
        "",
        "\r\n[lista]\r\nprog1=Mele\r\n\r\n[prog1]\r\nnome=M\r\n\r\n[Prog1]\r\nnome=D\r\n"
        "[prog2] \r\nnome=P\r\n[fine]\r\n",
        "[prog1]\r\n[lista]\r\nprog1=Mele\r\n",
    };
    return files;
}

// One object that keeps its lookups from change to change ends each step with the bytes of
// a fresh object made for that step alone.
TEST_F(IniFile32Test, ChangesOnOneObjectLeaveWhatAFreshObjectPerChangeLeaves)
{
    const std::string kept = "kept.lm3";
    const std::string fresh = "fresh.lm3";
    for (const std::string& file : ScriptFiles()) {
        for (const Script& script : Scripts()) {
            SCOPED_TRACE(std::string(script.name) + " on '" + file + "'");
            folder_.Write(kept, file);
            folder_.Write(fresh, file);
            TIniFile32 ini(folder_ / kept);
            ini.ReadValue("lista", "prog1", "");  // the lookups are ready before the changes
            for (std::size_t index = 0; index < script.steps.size(); ++index) {
                SCOPED_TRACE(index);
                script.steps[index](ini);
                TIniFile32 once(folder_ / fresh);
                script.steps[index](once);
                // ASSERT returns from the whole test body, so the trace names the first step whose
                // kept lookups disagree with a fresh reading.
                ASSERT_EQ(folder_.Read(kept), folder_.Read(fresh));
            }
        }
    }
}

TEST_F(IniFile32Test, DeferredSaveWritesTheBytesOfTheSavesOneByOne)
{
    for (const std::string& file : ScriptFiles()) {
        for (const Script& script : Scripts()) {
            SCOPED_TRACE(std::string(script.name) + " on '" + file + "'");
            const auto run = [&](TIniFile32& ini) {
                for (const Step& step : script.steps) {
                    step(ini);
                }
            };
            folder_.Write(kFile, file);
            TIniFile32 oneByOne(File());
            run(oneByOne);
            // The bytes left by saving at every step are what the deferred run must write once at
            // its end.
            const std::string expected = folder_.Read(kFile);

            folder_.Write(kFile, file);
            TIniFile32 deferred(File());
            deferred.WithDeferredSave([&] { run(deferred); });
            EXPECT_EQ(folder_.Read(kFile), expected);
            EXPECT_EQ(deferred.Lines(), oneByOne.Lines());
        }
    }
}

TEST_F(IniFile32Test, DeferredSaveSavesOnceAtTheEndAndOnlyWhenAWriteWouldHave)
{
    folder_.Write(kFile, "[a]\r\nx=1\r\n");
    TIniFile32 ini(File());
    folder_.Write(kFile, "changed elsewhere");
    // Calls that find nothing mark nothing to save, so this block ends without writing.
    ini.WithDeferredSave([&] {
        ini.DeleteKey("a", "y");
        ini.EraseSection("b");
        EXPECT_EQ(ini.ReadValue("a", "x", ""), "1");
    });
    EXPECT_EQ(folder_.Read(kFile), "changed elsewhere");

    ini.WithDeferredSave([&] {
        ini.WriteValue("a", "x", "2");
        // The inner call does not save at its end, and reads inside see the unsaved lines.
        ini.WithDeferredSave([&] { ini.WriteValue("b", "y", "3"); });
        EXPECT_EQ(folder_.Read(kFile), "changed elsewhere");  // the outer call saves
        EXPECT_EQ(ini.ReadValue("b", "y", ""), "3");
    });
    EXPECT_EQ(folder_.Read(kFile), "[a]\r\nx=2\r\n\r\n[b]\r\ny=3\r\n");
}

TEST_F(IniFile32Test, DeferredSaveStoppedByAnExceptionSavesTheWritesBeforeIt)
{
    TIniFile32 ini(File());
    EXPECT_THROW(ini.WithDeferredSave([&] {
        ini.WriteValue("a", "x", "1");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    // The exception still leaves the block, but the write before it is saved first, and later
    // writes save one by one again.
    EXPECT_EQ(folder_.Read(kFile), "\r\n[a]\r\nx=1\r\n");
    ini.WriteValue("a", "y", "2");  // saving one by one again
    EXPECT_EQ(folder_.Read(kFile), "\r\n[a]\r\nx=1\r\ny=2\r\n");
}

TEST_F(IniFile32Test, FailedSaveLeavesFileAndLinesAsBefore)
{
    const fs::path folder = folder_ / "cfg";
    fs::create_directories(folder);
    folder_.Write("cfg/dati.tmp", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
    TIniFile32 ini(folder / "dati.tmp");
    const Lines before = ini.Lines();

    // The folder becomes a regular file, so nothing can be written below it.
    fs::remove_all(folder);
    folder_.Write("cfg", "blocker");
    const std::vector<std::function<void()>> writes = {
        [&] { ini.WriteValue("a", "x", "9"); },
        [&] { ini.WriteValue("c", "z", "9"); },
        [&] { ini.WriteIntegerValue("a", "w", 9); },
        [&] { ini.DeleteKey("a", "x"); },
        [&] { ini.EraseSection("b"); },
    };
    for (std::size_t index = 0; index < writes.size(); ++index) {
        SCOPED_TRACE(index);
        // Each change throws FileError both on its own and deferred, and the lines go back to what
        // they were, so reads still give the old values.
        EXPECT_THROW(writes[index](), FileError);
        EXPECT_EQ(ini.Lines(), before);
        EXPECT_THROW(ini.WithDeferredSave(writes[index]), FileError);
        EXPECT_EQ(ini.Lines(), before);
        EXPECT_EQ(ini.ReadValue("b", "y", ""), "2");
    }
    // The blocking file is never overwritten.
    EXPECT_EQ(folder_.Read("cfg"), "blocker");
}

}  // namespace
}  // namespace ortavel
