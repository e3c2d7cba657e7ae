/*
 * Tests how Save writes a MachineConfig back to ov7.ini. They check the following cases: one
 * rewrite equals ForEachSavedKey fed key by key through ProfileIni; a save killed part-way leaves
 * the old file; keys that could not be read keep their text; the default record gives a known
 * file. They also check each key's format, the tare keys as a group, and a full round trip through
 * Load. SavedValue reads the raw bytes so that exact padding and spelling can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "config/machine_config.h"
#include "config/machine_config_fixture.h"
#include "config/machine_config_internal.h"
#include "platform/file_size_limit.h"
#include "platform/files.h"

namespace ortavel {
namespace {

class MachineConfigSaveTest : public MachineConfigFileTest {
protected:
    // The raw text after "key=" on the key's line (blanks kept), nullopt without such a line.
    std::optional<std::string> SavedValue(std::string_view key) const
    {
        // The match is case-sensitive, at the start of a line, and the first matching line wins.
        // getline splits on LF, so the CR of the file's CRLF line ending stays on the line and is
        // cut off below.
        std::istringstream lines(IniBytes());
        const std::string prefix = std::string(key) + "=";
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(prefix)) {
                return line.substr(prefix.size(), line.size() - prefix.size() - 1);  // less CR
            }
        }
        return std::nullopt;
    }
};

// An installed machine's file, with comments, blank lines, sections of its own and keys in
// letter cases of its own.
std::string InstalledFile()
{
    // The fixture file sits in a "fixtures" folder next to this test source.
    return testing::TempFolder::ReadFile(std::filesystem::path(__FILE__).parent_path() /
                                         "fixtures" / "ov7_installato.ini");
}

// An operator's settings that differ from the file in several keys, new keys included.
MachineConfig EditedRecord(MachineConfig config)
{
    config.LineK[1] = 1300;
    config.Distance[5] = 44;
    config.MagnetTable[2][3] = 17;
    config.ColourEnableSwitch = true;
    config.PrintFont.Name = "Courier New";
    return config;
}

TEST_F(MachineConfigSaveTest, OneRewriteGivesTheBytesOfTheKeyByKeySave)
{
    Folder().Write("ov7.ini", InstalledFile());
    const MachineConfig config = EditedRecord(Load());
    ProfileIni keyByKey(IniPath());
    // ForEachSavedKey yields every section, key and text that a save writes. Writing them one at a
    // time with WriteString gives the reference bytes.
    machine_config_file::ForEachSavedKey(
        config, [&keyByKey](std::string_view section, std::string_view key, std::string_view text) {
            keyByKey.WriteString(section, key, text);
        });
    const std::string expected = IniBytes();
    // This guard proves that the edits change the file, so the final equality is not trivial.
    ASSERT_NE(expected, InstalledFile());

    // The installed file is restored so that Save starts from the same bytes the key-by-key writes
    // did.
    Folder().Write("ov7.ini", InstalledFile());
    Save(config);
    EXPECT_EQ(IniBytes(), expected);
}

// Killed part-way, as by a crash or a full disk: the file is the old one, whole, and the copy
// left behind goes at the next start.
TEST_F(MachineConfigSaveTest, AKilledSaveLeavesTheOldFileWhole)
{
    Folder().Write("ov7.ini", InstalledFile());
    const MachineConfig config = EditedRecord(Load());
    // The helper kills the save once a file grows past the old size plus 100 bytes, and the ASSERT
    // checks that the kill happened. The unchanged file shows that Save does not write over
    // ov7.ini in place.
    ASSERT_TRUE(
        testing::KilledWhenAFileGrowsPast(InstalledFile().size() + 100, [&] { Save(config); }));
    EXPECT_EQ(IniBytes(), InstalledFile());

    RemoveInterruptedWrites(Folder().Path());
    // After the leftover is removed, only ov7.ini remains in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder().Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A save after a load that could not read two keys: while the operator leaves them, the file
// keeps their texts rather than the defaults; a value the operator gives is written, and once
// the file holds a good value the default is a value like any other.
TEST_F(MachineConfigSaveTest, ASaveLeavesUnreadKeysAsTheFileHoldsThem)
{
    // kappa1 and num_tazze fail to convert, while kappa2 loads as 1500.
    WriteIni({"[ov7]", "kappa1=12x4", "num_tazze=12a", "kappa2=1500"});
    MachineConfig config = Load();
    config.LineK[1] = 1600;
    Save(config);
    EXPECT_EQ(SavedValue("kappa1"), "12x4");
    EXPECT_EQ(SavedValue("num_tazze"), "12a");
    EXPECT_EQ(SavedValue("kappa2"), "1600");

    // Once the operator sets a value, num_tazze is written, while kappa1, still untouched, keeps
    // "12x4".
    config.CupCount = 12;
    Save(config);
    EXPECT_EQ(SavedValue("num_tazze"), "12");
    EXPECT_EQ(SavedValue("kappa1"), "12x4");

    config.CupCount = 10;
    Save(config);
    EXPECT_EQ(SavedValue("num_tazze"), "10");
}

TEST_F(MachineConfigSaveTest, DefaultRecordIntoAMissingFileGivesTheKnownFile)
{
    // A save with no file present creates one, which must equal the fixture byte for byte.
    Save(MachineConfig{});
    const auto fixture =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / "ov7_default_saved.ini";
    ASSERT_TRUE(std::filesystem::exists(fixture));
    EXPECT_EQ(IniBytes(), testing::TempFolder::ReadFile(fixture));
}

TEST_F(MachineConfigSaveTest, WritesEachKeyInItsFormat)
{
    struct Case {
        std::string_view name;
        std::function<void(MachineConfig&)> change;
        std::string_view key;
        std::optional<std::string_view> written;
    };
    // TareDelay above 255 is written as 255; a small value is right-aligned in 3 places; a
    // negative value writes no line. MagnetDuration 100 is kept, but 101 is written as 255.
    // Encoder steps are padded to 4 places and wider values are written in full. "Colore Enable"
    // follows ColourEnableSwitch, not ColourEnabled. The default font is bold, and the style list
    // always ends with ".".
    const Case cases[] = {
        {"tare delay above 255", [](MachineConfig& c) { c.TareDelay = 300; }, "delay tara", "255"},
        {"tare delay 3 wide", [](MachineConfig& c) { c.TareDelay = 7; }, "delay tara", "  7"},
        {"negative tare delay", [](MachineConfig& c) { c.TareDelay = -1; }, "delay tara",
         std::nullopt},
        {"duration 100", [](MachineConfig& c) { c.MagnetDuration = 100; }, "durata magneti", "100"},
        {"duration above 100", [](MachineConfig& c) { c.MagnetDuration = 101; }, "durata magneti",
         "255"},
        {"duration 3 wide", [](MachineConfig& c) { c.MagnetDuration = 5; }, "durata magneti",
         "  5"},
        {"negative duration", [](MachineConfig& c) { c.MagnetDuration = -3; }, "durata magneti",
         std::nullopt},
        {"right-hand encoder", [](MachineConfig& c) { c.EncoderRightHand = true; },
         "rotation direction", "rigth"},
        {"three step", [](MachineConfig& c) { c.ThreeStep = true; }, "3 step", "yes"},
        {"colour switch on, colour off", [](MachineConfig& c) { c.ColourEnableSwitch = true; },
         "Colore Enable", "si"},
        {"colour switch off, colour on", [](MachineConfig& c) { c.ColourEnabled = true; },
         "Colore Enable", "no"},
        {"chain sensor", [](MachineConfig& c) { c.ChainSensor = true; }, "sensore_catena", "si"},
        {"wide minimum weight", [](MachineConfig& c) { c.MinimumWeight = 1234; }, "peso_minimo",
         "1234"},
        {"encoder steps 4 wide", [](MachineConfig& c) { c.Colour.EncoderSteps = 5; }, "n_passi_enc",
         "   5"},
        {"encoder steps in full", [](MachineConfig& c) { c.Colour.EncoderSteps = 65535; },
         "n_passi_enc", "65535"},
        {"italic only",
         [](MachineConfig& c) {
             c.PrintFont.Bold = false;
             c.PrintFont.Italic = true;
         },
         "font_set", ",fsItalic."},
        {"every style",
         [](MachineConfig& c) {
             c.PrintFont.Italic = c.PrintFont.Underline = c.PrintFont.StrikeOut = true;
         },
         "font_set", "fsBold,fsItalic,fsUnderline,fsStrikeout."},
        {"no style", [](MachineConfig& c) { c.PrintFont.Bold = false; }, "font_set", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, so only the default record plus one change is written.
        std::filesystem::remove(IniPath());
        MachineConfig config;
        c.change(config);
        Save(config);
        // nullopt means the key has no line in the file at all.
        EXPECT_EQ(SavedValue(c.key), c.written);
    }
}

TEST_F(MachineConfigSaveTest, TareKeysAreWrittenAsAGroup)
{
    struct Case {
        bool perCup;
        bool incremental;
        std::string_view perCupText;
        std::string_view incrementalText;
        std::string_view stepText;
    };
    // The step is written only when both switches are on: (true, true) gives "4", and the other
    // cases give "1". tarainc is written "N" whenever per-cup is off, even though incremental is
    // set.
    for (const Case& c : {Case{false, true, "N", "N", "1"}, Case{true, true, "S", "S", "4"},
                          Case{true, false, "S", "N", "1"}}) {
        SCOPED_TRACE(std::to_string(c.perCup) + std::to_string(c.incremental));
        std::filesystem::remove(IniPath());
        MachineConfig config;
        config.TarePerCup = c.perCup;
        config.TareIncremental = c.incremental;
        config.TareStep = 4;
        Save(config);
        EXPECT_EQ(SavedValue("taratazza"), c.perCupText);
        EXPECT_EQ(SavedValue("tarainc"), c.incrementalText);
        EXPECT_EQ(SavedValue("lev_dtara"), c.stepText);
    }
}

// Every saved field comes back from the file, and the keys the program never writes stay.
TEST_F(MachineConfigSaveTest, SavedRecordLoadsBackAndOtherKeysStay)
{
    WriteIni({"[piattaforma]", "com1=/dev/ttyUSB0", "[custom]", "ConnColore=si"});
    MachineConfig saved;
    saved.SerialPort = 2;
    saved.AuxSerialPort = 3;
    saved.LineCount = 4;
    saved.ExitCount = 24;
    saved.CupCount = 150;
    saved.MagnetOpening = 12;
    saved.MagnetDuration = 99;
    saved.ThreeStep = true;
    saved.EncoderRightHand = true;
    saved.TareDelay = 255;
    saved.EncoderZero = 7;
    saved.LineK = {1000, 1001, 1002, 1003};
    saved.WeighStart = {11, 12, 13, 14};
    saved.WeighEnd = {21, 22, 23, 24};
    for (int number = 0; number < kDistanceCount; ++number) {
        saved.Distance[number] = 30 + number;
    }
    saved.MinimumWeight = 5;
    saved.ChainSensor = true;
    saved.TarePerCup = true;
    saved.TareIncremental = true;
    saved.TareStep = 6;
    saved.ArchivingEnabled = 1;
    saved.PrintNoteOnLotEnd = 1;
    saved.TransmitToRemote = 1;
    saved.PrintGrams = 1;
    saved.TotalsInGrams = 1;
    saved.PrintFont = {"Courier New", 12, false, true, false, false};
    saved.BinDelay = 2500;
    saved.ColourEnabled = true;
    saved.ColourEnableSwitch = true;
    saved.ColourConnected = true;
    // 65535 and 255 are the largest values that load back, checking the widths at the top of their
    // range.
    saved.Colour.EncoderZeroDelay = 65535;
    saved.Colour.Videos[1].Format = 3;
    saved.Colour.Windows[2].XCentre = 333;
    saved.Colour.Windows[3].YOffset = 44;
    saved.Colour.OperatingMode = 255;
    saved.Colour.Channels[1].MaximumSaturation = 77;
    saved.Colour.Channels[3].RotationFactor = 4000;
    saved.MagnetTable[0] = {1, 2, 3, 4};
    // Pattern 24 stores 255 and 0 at its ends, so the extremes of a byte come back through the
    // file.
    saved.MagnetTable[23] = {255, 0, 49, 50};
    Save(saved);

    MachineConfig loaded;
    Load(loaded);
    loaded.MagnetString = saved.MagnetString;  // rebuilt by the load, compared elsewhere
    EXPECT_EQ(loaded, saved);
    const std::string bytes = IniBytes();
    // The sections already in the file stay first, in their order. The new "Colore Enable" line
    // goes directly after the existing ConnColore line in [custom], with CRLF endings.
    EXPECT_TRUE(
        bytes.starts_with("[piattaforma]\r\ncom1=/dev/ttyUSB0\r\n[custom]\r\n"
                          "ConnColore=si\r\nColore Enable=si\r\n"));
}

}  // namespace
}  // namespace ortavel
