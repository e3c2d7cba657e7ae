/*
 * Tests ProfileIni, and for byte-order marks and unreadable files also TIniFile32, against bytes
 * written into the fixture's temporary folder. Each test writes a file, builds the reader on its
 * path, and checks Find, ReadString and WriteString or the bytes left on disk. The reader takes in
 * the file when it is constructed: a refused file throws FileError there, and a missing file reads
 * as empty. After a failed save the reader still answers from the lines it held before the save.
 */
#include "config/profile_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "config/inifile32.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

namespace fs = std::filesystem;
using namespace literals;

class ProfileIniTest : public ::testing::Test {
protected:
    static constexpr std::string_view kFile = "ov7.ini";

    fs::path File() const { return folder_ / kFile; }

    // gtest builds a new fixture for each test, so every test starts with its own folder.
    testing::TempFolder folder_;
};

// Covers trimming around keys and values, an empty value, ';' comments even after leading spaces,
// a value that holds '=', a line without '=', which gives no key, and a header with spaces inside
// its brackets. ";[nascosta]" is a comment, so "dentro" still belongs to [Stampa].
constexpr std::string_view kSample =
    "; installation\r\n"
    "[Seriale]\r\n"
    "  Porta  =  3  \r\n"
    "vuoto=\r\n"
    ";commento=1\r\n"
    "  ; spento = 2\r\n"
    "uguale = a=b\r\n"
    "senza uguale\r\n"
    "  [ Stampa ]  \r\n"
    "font=Arial\r\n"
    ";[nascosta]\r\n"
    "dentro=stampa\r\n";

TEST_F(ProfileIniTest, FindsSectionsAndKeysWithoutRegardToCaseAndTrimsValues)
{
    folder_.Write(kFile, kSample);
    const ProfileIni ini(File());
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    // "font" under Seriale is nullopt: a key is looked up only in its own section, not in later
    // ones.
    const std::vector<Case> cases = {
        {"seriale", "porta", "3"},
        {"SERIALE", "PORTA", "3"},
        {"Seriale", "vuoto", ""},
        {"Seriale", "uguale", "a=b"},
        {"Seriale", ";commento", std::nullopt},
        {"Seriale", "; spento", std::nullopt},
        {"Seriale", "senza uguale", std::nullopt},
        {"Seriale", "font", std::nullopt},
        {"stampa", "font", "Arial"},
        {"Stampa", "dentro", "stampa"},
        {"nascosta", "dentro", std::nullopt},
        {"manca", "porta", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.Find(c.section, c.key), c.expected);
    }
}

// An empty value is returned as "", and the default is used only when the key or its section is
// absent.
TEST_F(ProfileIniTest, EmptyValueReadsAsEmptyAndMissingKeyAsDefault)
{
    folder_.Write(kFile, kSample);
    const ProfileIni ini(File());
    EXPECT_EQ(ini.ReadString("seriale", "vuoto", "predefinito"), "");
    EXPECT_EQ(ini.ReadString("seriale", "manca", "predefinito"), "predefinito");
    EXPECT_EQ(ini.ReadString("manca", "porta", "predefinito"), "predefinito");
    EXPECT_EQ(ini.ReadString("seriale", "porta", "predefinito"), "3");
}

TEST_F(ProfileIniTest, EveryLineEndEndsALine)
{
    // A lone CR, a lone LF and CR LF each end a line, and a last line with no line end still holds
    // a key.
    folder_.Write(kFile, "[a]\rx=1\ny=2\r\n\r\nz=3");
    const ProfileIni ini(File());
    EXPECT_EQ(ini.Find("a", "x"), "1");
    EXPECT_EQ(ini.Find("a", "y"), "2");
    EXPECT_EQ(ini.Find("a", "z"), "3");
}

// Construction on a missing path neither fails nor creates the file.
TEST_F(ProfileIniTest, MissingFileReadsAsEmptyAndIsNotCreated)
{
    const ProfileIni ini(File());
    EXPECT_EQ(ini.Find("a", "x"), std::nullopt);
    EXPECT_EQ(ini.ReadString("a", "x", "d"), "d");
    EXPECT_FALSE(folder_.Exists(kFile));
}

TEST_F(ProfileIniTest, WritesKeyInPlaceAtEndOfSectionOrInNewSection)
{
    struct Case {
        const char* name;
        std::optional<std::string> before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // Replacing a key keeps the section header as the file spells it but writes the key as the
    // caller spells it, drops the spaces around '=', and rewrites every line end as CR LF. A new
    // key goes after the section's last non-blank line, and a whitespace-only "  " line counts as
    // blank. A new section is appended with no blank line before it, and a final line without an
    // end gets CR LF first.
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"replaced in place, names as the caller spells them, line ends made CR LF",
         "[Seriale]\nPorta = 3\raltro=1\r\n", "SERIALE", "porta", "5",
         "[Seriale]\r\nporta=5\r\naltro=1\r\n"},
        {"value written as given", "[a]\r\nx=1\r\n", "a", "x", " 7 ", "[a]\r\nx= 7 \r\n"},
        {"new key before the blank lines that separate sections",
         "[a]\r\nx=1\r\n\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
         "[a]\r\nx=1\r\nz=3\r\n\r\n\r\n[b]\r\ny=2\r\n"},
        {"new key in the last section, before trailing blank lines", "[a]\r\nx=1\r\n  \r\n\r\n",
         "A", "z", "3", "[a]\r\nx=1\r\nz=3\r\n  \r\n\r\n"},
        {"new key in an empty section", "[a]\r\n\r\n[b]\r\n", "a", "k", "v",
         "[a]\r\nk=v\r\n\r\n[b]\r\n"},
        {"a comment is not the key", "[a]\r\n;x=1\r\n", "a", "x", "2", "[a]\r\n;x=1\r\nx=2\r\n"},
        {"new section at the end, no blank line before it", "[a]\r\nx=1\r\n\r\n", "b", "y", "2",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        {"new section after a last line without line end", "[a]\r\nx=1", "b", "y", "2",
         "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so each case starts by removing the previous file; the first
        // case needs no file at all.
        fs::remove(File());
        if (c.before) {
            folder_.Write(kFile, *c.before);
        }
        ProfileIni ini(File());
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(folder_.Read(kFile), c.after);
        // Find trims, so " 7 " written as given reads back as "7"; this also shows that
        // WriteString updates the lines held in memory.
        EXPECT_EQ(ini.Find(c.section, c.key), Trim(c.value));
    }
}

// Both the in-place change and the new section must throw, leave the blocker untouched, and roll
// back in memory.
TEST_F(ProfileIniTest, FailedSaveLeavesFileAndLinesAsBefore)
{
    const fs::path folder = folder_ / "cfg";
    const fs::path file = folder / "ov7.ini";
    fs::create_directories(folder);
    folder_.Write("cfg/ov7.ini", "[a]\r\nx=1\r\n");
    ProfileIni ini(file);

    // The folder becomes a regular file, so nothing can be written below it.
    fs::remove_all(folder);
    folder_.Write("cfg", "blocker");
    EXPECT_THROW(ini.WriteString("a", "x", "2"), FileError);
    EXPECT_THROW(ini.WriteString("b", "y", "3"), FileError);
    EXPECT_EQ(folder_.Read("cfg"), "blocker");
    EXPECT_EQ(ini.ReadString("a", "x", ""), "1");
    EXPECT_EQ(ini.Find("b", "y"), std::nullopt);

    // Once writing works again, only the later change reaches the file.
    fs::remove(folder);
    fs::create_directories(folder);
    ini.WriteString("a", "z", "4");
    // The full save carries neither x=2 nor [b]: the failed changes were dropped from the lines,
    // not just left unsaved.
    EXPECT_EQ(folder_.Read("cfg/ov7.ini"), "[a]\r\nx=1\r\nz=4\r\n");
}

// A UTF-8 byte-order mark in front of the first section is read past, and a save leaves the
// file without it and with the one section, in both INI engines.
TEST_F(ProfileIniTest, AUtf8ByteOrderMarkIsReadPastAndNotSaved)
{
    // One mark and two marks in a row must both be skipped on reading, and none written on saving.
    for (const std::string mark : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"}) {
        const std::string marked = mark + "[ov7]\r\nnum_linee=4\r\n";
        folder_.Write(kFile, marked);
        ProfileIni ini(File());
        EXPECT_EQ(ini.ReadString("ov7", "num_linee", "2"), "4");
        ini.WriteString("ov7", "num_linee", "3");
        EXPECT_EQ(folder_.Read(kFile), "[ov7]\r\nnum_linee=3\r\n");

        folder_.Write("programmi.lm3", marked);
        TIniFile32 store(folder_ / "programmi.lm3");
        EXPECT_EQ(store.ReadValue("ov7", "num_linee", "2"), "4");
        store.WriteValue("ov7", "num_linee", "3");
        EXPECT_EQ(folder_.Read("programmi.lm3"), "[ov7]\r\nnum_linee=3\r\n");
    }
}

// A file that cannot be Windows-1252 text is refused whole, naming it, by both engines: nothing
// is read from it and nothing can be saved over it.
TEST_F(ProfileIniTest, AFileThatCannotBeWindows1252TextIsRefusedAndLeftAsItIs)
{
    // Pairs each byte of ASCII text with a zero byte, placed after it for little-endian and before
    // it for big-endian.
    const auto utf16 = [](std::string_view text, bool littleEndian) {
        std::string bytes;
        for (const char c : text) {
            bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
        }
        return bytes;
    };
    // UTF-16LE with its mark, UTF-16BE with its mark, UTF-16LE without a mark, and plain text with
    // one NUL byte. The length 21 keeps the literal's embedded '\0', which would otherwise end the
    // string: 7 + 11 + 1 + 2 bytes.
    for (const std::string& bytes :
         {"\xFF\xFE" + utf16("[ov7]\r\n", true), "\xFE\xFF" + utf16("[ov7]\r\n", false),
          utf16("[ov7]\r\n", true), std::string("[ov7]\r\nnum_linee=4\0\r\n", 21)}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        for (const std::string_view name : {"ov7.ini", "programmi.lm3"}) {
            folder_.Write(name, bytes);
            try {
                if (name == "ov7.ini") {
                    ProfileIni ini(folder_ / name);
                } else {
                    TIniFile32 store(folder_ / name);
                }
                // Only reached when the constructor did not throw.
                ADD_FAILURE() << name << " was read";
            } catch (const FileError& error) {
                EXPECT_EQ(error.what(), "Il file "_cp + (folder_ / name).string() +
                                            " non è un testo leggibile (UTF-16 o caratteri "
                                            "nulli): non viene usato né modificato finché non "
                                            "viene corretto"_cp);
            }
            // A refused file keeps its exact bytes on disk.
            EXPECT_EQ(folder_.Read(name), bytes);
        }
    }
}

}  // namespace
}  // namespace ortavel
