/*
 * Tests how Load fills a MachineConfig from ov7.ini through the MachineConfigFileTest fixture:
 * each test writes INI lines with WriteIni, loads, and checks fields of the record. They cover a
 * missing file, clamped counts, keys that fail to convert and are listed in UnreadSettings while
 * the rest still load, magnet strings rebuilt from the table, word switches, font styles and MAC
 * text. They also cover the free helpers ParseHexText and TareListIndex. Load(config) overwrites
 * the record it is given, so several tests preset fields to show that a load replaces them rather
 * than keeping them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/machine_config_fixture.h"
#include "config/profile_ini.h"

namespace ortavel {
namespace {

// An empty subclass that gives these tests their own suite name over the fixture's file helpers.
class MachineConfigLoadTest : public MachineConfigFileTest {};

// The record a load of an empty file gives: the defaults, with the magnet strings of an
// all-zero table at the default duration 50 (each pair is codes 32 and 82).
MachineConfig LoadedDefaults()
{
    MachineConfig config;
    for (int line = 0; line < kLineCount; ++line) {
        // Each string starts with "@" and the 1-based line number, so line index 2 gives "@3"; one
        // pair per exit follows.
        config.MagnetString[line] = "@" + std::to_string(line + 1);
        for (int exit = 0; exit < kExitCount; ++exit) {
            config.MagnetString[line] += " R";
        }
    }
    return config;
}

TEST_F(MachineConfigLoadTest, MissingFileGivesTheDefaultsAndIsNotCreated)
{
    MachineConfig config;
    WriteIni({"[ov7]", "num_uscite=12", "distanza7=40", "[magneti]", "patt5 L2=9", "[custom]",
              "ConnColore=si", "Colore Enable=si", "image x=4", "[print]", "font_set=,fsItalic."});
    Load(config);
    // This guard proves the first load really changed the record; without it the final equality
    // would pass even if a missing file left the previous values in place.
    ASSERT_NE(config, LoadedDefaults());
    std::filesystem::remove(IniPath());

    Load(config);

    EXPECT_EQ(config, LoadedDefaults());
    // A load of an absent file creates no file.
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(MachineConfigLoadTest, ReadsTheKeysTheProgramNeverWrites)
{
    WriteIni({"[custom]",
              "ConnColore=si",
              "Colore Enable=si",
              "copyrigth2=Riga 2",
              "copyrigth3=Riga 3",
              "copyrigth4=Riga 4",
              "copyrigth=Copyright Test",
              "prod-oraria=no",
              "velocita=Y",
              "nomeserver=Srv",
              "portserver=2323",
              "nomeclient=Cli",
              "desclient=linea 2",
              "xmoltiply=10",
              "[password]",
              "installazione=42",
              "[ov7]",
              "barcodedelay=33",
              "[colore]",
              "ip=127.0.0.1",
              "mac=00:1a:2B:ff:10:7e",
              "[customer]",
              "image x=10px",
              "image y=20",
              "image lx=abc"});
    const MachineConfig config = Load();

    EXPECT_TRUE(config.ColourConnected);
    EXPECT_TRUE(config.ColourEnabled);
    // ColourEnabled is on here only because both ConnColore and Colore Enable are on (see
    // ColourNeedsBothSwitches).
    EXPECT_TRUE(config.ColourEnableSwitch);
    EXPECT_EQ(config.AboutLines, (std::array<std::string, 3>{"Riga 2", "Riga 3", "Riga 4"}));
    EXPECT_EQ(config.Copyright, "Copyright Test");
    EXPECT_FALSE(config.HourlyProductionShown);
    EXPECT_TRUE(config.SpeedControlsShown);
    EXPECT_EQ(config.ServerName, "Srv");
    // The port is kept as text and is not converted to a number, like the installation password
    // below.
    EXPECT_EQ(config.ServerPort, "2323");
    EXPECT_EQ(config.ClientName, "Cli");
    EXPECT_EQ(config.ClientDescription, "linea 2");
    EXPECT_EQ(config.WeightMultiplier, 10);
    EXPECT_EQ(config.InstallationPassword, "42");
    EXPECT_EQ(config.BarcodeDelay, 33);
    EXPECT_EQ(config.ColourUnitAddress, "127.0.0.1");
    // The MAC text is read as hex pairs in either letter case, so "2B" gives 0x2b.
    EXPECT_EQ(config.ColourUnitMac,
              (std::array<std::uint8_t, 6>{0x00, 0x1a, 0x2b, 0xff, 0x10, 0x7e}));
    // The logo keys take their leading digits; "ly" is missing and reads "0".
    EXPECT_EQ(config.CustomerImage, (CustomerImagePlacement{true, 10, 20, 0, 0}));
}

TEST_F(MachineConfigLoadTest, ClampsExitCountAndTareStep)
{
    struct Case {
        std::string_view line;
        int exitCount;
        int tareStep;
    };
    // Each line is written under both [ov7] and [custom], so one list covers num_uscite and
    // lev_dtara; the key that is not named keeps its default of 8 exits or step 1. num_uscite=30
    // is capped to 24, while 24 and 5 pass unchanged. lev_dtara values of 9, 0 and -2 all fall
    // back to 1 rather than being capped, and 6 is kept.
    for (const Case& c :
         {Case{"num_uscite=30", 24, 1}, Case{"num_uscite=24", 24, 1}, Case{"num_uscite=5", 5, 1},
          Case{"lev_dtara=0", 8, 1}, Case{"lev_dtara=9", 8, 1}, Case{"lev_dtara=6", 8, 6},
          Case{"lev_dtara=-2", 8, 1}}) {
        SCOPED_TRACE(c.line);
        WriteIni({"[ov7]", c.line, "[custom]", c.line});
        const MachineConfig config = Load();
        EXPECT_EQ(config.ExitCount, c.exitCount);
        EXPECT_EQ(config.TareStep, c.tareStep);
    }
}

// A typo in one key: that key keeps its default and is named, every other key is loaded, the
// ones after it included, so that the unit is never configured from a column of defaults.
TEST_F(MachineConfigLoadTest, AKeyThatDoesNotConvertKeepsItsDefaultAndTheRestLoads)
{
    WriteIni({"[custom]", "ConnColore=si", "Colore Enable=si", "peso_minimo=40", "[encoder]",
              "durata magneti=20", "[ov7]", "com=3", "num_linee=4", "num_uscite=16",
              "num_tazze=12a", "apertura_magneti=7", "barcodedelay=1O", "kappa1=1234",
              "distanza1=55", "[magneti]", "patt1 L1=9", "[print]", "font_name=Courier"});
    MachineConfig config;
    // The preset 77 shows that the failed "12a" sets CupCount to its default of 10 and does not
    // leave the value the record held.
    config.CupCount = 77;

    Load(config);

    EXPECT_TRUE(config.ColourEnabled);
    EXPECT_EQ(config.MagnetDuration, 20);
    EXPECT_EQ(config.MinimumWeight, 40);
    EXPECT_EQ(config.SerialPort, 3);
    EXPECT_EQ(config.LineCount, 4);
    EXPECT_EQ(config.ExitCount, 16);
    EXPECT_EQ(config.CupCount, 10);
    EXPECT_EQ(config.MagnetOpening, 7);
    EXPECT_EQ(config.BarcodeDelay, 10);
    EXPECT_EQ(config.LineK[0], 1234);
    EXPECT_EQ(config.Distance[0], 55);
    EXPECT_EQ(config.MagnetTable[0][0], 9);
    EXPECT_EQ(config.PrintFont.Name, "Courier");
    // Each entry holds the section, key, raw text, reason and default text, in file order. The
    // default text is "10" for num_tazze and empty for barcodedelay.
    EXPECT_EQ(config.UnreadSettings,
              (std::vector<UnreadSetting>{
                  {"ov7", "num_tazze", "12a", "'12a' is not a valid integer value", "10"},
                  {"ov7", "barcodedelay", "1O", "'1O' is not a valid integer value", ""}}));
    // The message gives one line per unread key, in the form "[section] key=text: reason", after a
    // fixed Italian heading.
    EXPECT_EQ(UnreadSettingsMessage(config.UnreadSettings),
              "Valori non validi nel file ov7.ini, sostituiti dai valori predefiniti (nel file "
              "restano come sono finch\xE9 non vengono corretti):\n"
              "[ov7] num_tazze=12a: '12a' is not a valid integer value\n"
              "[ov7] barcodedelay=1O: '1O' is not a valid integer value");
    // The unit string is built from the loaded record, so the lines and exits it carries show that
    // keys after the failed one still reached the record.
    BuildControlUnitConfig(config);
    EXPECT_TRUE(config.ControlUnitConfigString.starts_with("41601"));           // 4 lines, 16 exits
    EXPECT_NE(config.ControlUnitConfigString.find("1234"), std::string::npos);  // K of line 1

    // A load of a mended file names nothing.
    WriteIni({"[ov7]", "num_tazze=12"});
    // A reload replaces the unread list rather than appending to it, so a mended file leaves it
    // empty.
    Load(config);
    EXPECT_TRUE(config.UnreadSettings.empty());
}

// An empty value of a strict key, a number beyond its field: each keeps its key's default.
TEST_F(MachineConfigLoadTest, UnreadKeysKeepTheirDefaults)
{
    struct Case {
        std::string_view section;
        std::string_view line;
        std::function<int(const MachineConfig&)> field;
        int defaultValue;
        std::string_view reason;
    };
    const std::string_view range = "Range check error";
    const std::string_view empty = "'' is not a valid integer value";
    // Empty text on a strict key gives the '' reason. A number that does not fit its field gives
    // "Range check error": 65536 for the encoder steps, 256 or -1 for a magnet table byte. By
    // contrast, a non-number in the table stores 0 (see MagnetTableValueThatIsNoNumberStoresZero).
    for (const Case& c : {
             Case{"ov7", "com=", [](const MachineConfig& m) { return m.SerialPort; }, 1, empty},
             Case{"print", "font_size=", [](const MachineConfig& m) { return m.PrintFont.Size; }, 8,
                  empty},
             Case{"colore", "n_passi_enc=",
                  [](const MachineConfig& m) { return int{m.Colour.EncoderSteps}; }, 1000, empty},
             Case{"custom", "lev_dtara=", [](const MachineConfig& m) { return m.TareStep; }, 1,
                  empty},
             Case{"colore", "n_passi_enc=65536",
                  [](const MachineConfig& m) { return int{m.Colour.EncoderSteps}; }, 1000, range},
             Case{"colore", "w4_y_offset=70000",
                  [](const MachineConfig& m) { return int{m.Colour.Windows[3].YOffset}; }, 0,
                  range},
             Case{"colore", "rot_type=256",
                  [](const MachineConfig& m) { return int{m.Colour.RotationType}; }, 0, range},
             Case{
                 "colore", "liv_max_sat2=300",
                 [](const MachineConfig& m) { return int{m.Colour.Channels[1].MaximumSaturation}; },
                 10, range},
             Case{"colore", "krot_ch4=-1",
                  [](const MachineConfig& m) { return int{m.Colour.Channels[3].RotationFactor}; },
                  10, range},
             Case{"magneti", "patt3 L2=256",
                  [](const MachineConfig& m) { return int{m.MagnetTable[2][1]}; }, 0, range},
             Case{"magneti", "patt3 L2=-1",
                  [](const MachineConfig& m) { return int{m.MagnetTable[2][1]}; }, 0, range},
         }) {
        SCOPED_TRACE(c.line);
        // ritardocass sits in a later section, so a BinDelay of 2500 shows that the load goes on
        // past the bad key.
        WriteIni({std::string("[") + std::string(c.section) + "]", c.line, "[tracciabilita]",
                  "ritardocass=2500"});
        MachineConfig config;
        Load(config);
        EXPECT_EQ(c.field(config), c.defaultValue);
        // Exactly one entry is expected: the good trailing key adds none.
        ASSERT_EQ(config.UnreadSettings.size(), 1U);
        EXPECT_EQ(config.UnreadSettings[0].Reason, c.reason);
        EXPECT_EQ(config.BinDelay, 2500);
    }
}

TEST_F(MachineConfigLoadTest, ColourNumbersThatFitTheirWidthLoad)
{
    // A "$" prefix is read as hex, so "$FFFF" gives 65535, the top of what the check accepts.
    // "mac=aa:bb" fills only the first two bytes.
    WriteIni({"[colore]", "mac=aa:bb", "n_passi_enc=65535", "rot_type=255", "krot_ch4=$FFFF"});
    const MachineConfig config = Load();
    EXPECT_TRUE(config.UnreadSettings.empty());
    EXPECT_EQ(config.Colour.EncoderSteps, 65535);
    EXPECT_EQ(config.Colour.RotationType, 255);
    EXPECT_EQ(config.Colour.Channels[3].RotationFactor, 65535);
    EXPECT_EQ(config.ColourUnitMac, (std::array<std::uint8_t, 6>{0xaa, 0xbb, 0, 0, 0, 0}));
}

TEST_F(MachineConfigLoadTest, MagnetTableValueThatIsNoNumberStoresZero)
{
    WriteIni({"[magneti]", "patt3 L1=12", "patt3 L2=abc", "patt3 L3=$10", "patt24 L4=255"});
    MachineConfig config;
    // The preset 9 shows that "abc" writes 0 rather than keeping the record's value. In patt<exit>
    // L<line>, the numbers are 1-based: patt3 L2 is MagnetTable[2][1], and patt24 is index 23.
    // "$10" reads as 16, and L4 of patt3 is absent, so it stays 0.
    config.MagnetTable[2][1] = 9;

    Load(config);

    EXPECT_EQ(config.MagnetTable[2], (std::array<std::uint8_t, 4>{12, 0, 16, 0}));
    EXPECT_EQ(config.MagnetTable[23][3], 255);
}

// While the table is read the strings take 2 * delay as opening (no offset, no wrap) and
// opening + duration, less 100 once from 100 on, as closing.
TEST_F(MachineConfigLoadTest, RebuildsMagnetStringsWhileReadingTheTable)
{
    WriteIni({"[encoder]", "durata magneti=95", "[ov7]", "apertura_magneti=7", "[magneti]",
              "patt1 L1=10", "patt2 L3=60"});
    const MachineConfig config = Load();

    // Each untouched exit has table value 0, which gives opening 0 and closing 0 + 95 = 95; that
    // is below 100, so 95 is kept.
    std::string idlePairs;
    for (int exit = 0; exit < 23; ++exit) {
        idlePairs += "\x20\x7F";  // 32 + 0, 32 + 95
    }
    EXPECT_EQ(config.MagnetString[0], "@1\x34\x2F" + idlePairs);  // 32 + 20, 32 + 15
    EXPECT_EQ(config.MagnetString[2],
              "@3\x20\x7F\x98\x93" + idlePairs.substr(2));  // 32 + 120, 32 + 115
    EXPECT_EQ(config.MagnetString[3].size(), 50u);
}

TEST_F(MachineConfigLoadTest, WordSwitchesFollowTheirOwnSpelling)
{
    struct Case {
        std::string_view section;
        std::string_view line;
        std::function<bool(const MachineConfig&)> field;
        bool expected;
    };
    const auto rightHand = [](const MachineConfig& c) { return c.EncoderRightHand; };
    const auto threeStep = [](const MachineConfig& c) { return c.ThreeStep; };
    const auto perCup = [](const MachineConfig& c) { return c.TarePerCup; };
    const auto incremental = [](const MachineConfig& c) { return c.TareIncremental; };
    const auto chain = [](const MachineConfig& c) { return c.ChainSensor; };
    const auto speed = [](const MachineConfig& c) { return c.SpeedControlsShown; };
    // Each switch accepts only its own word. The encoder direction is on only for "rigth", and "3
    // step" is on for "si". taratazza is on for "si" and off for "N" or empty, and tarainc is on
    // for "S". sensore_catena is on for "si" but not "S", and velocita stays off for "S" (it is on
    // for "Y", as in ReadsTheKeysTheProgramNeverWrites).
    const Case cases[] = {
        {"encoder", "rotation direction=right", rightHand, false},
        {"encoder", "rotation direction=rigth", rightHand, true},
        {"encoder", "3 step=si", threeStep, true},
        {"encoder", "3 step=no", threeStep, false},
        {"custom", "taratazza=si", perCup, true},
        {"custom", "taratazza=N", perCup, false},
        {"custom", "taratazza=", perCup, false},
        {"custom", "tarainc=S", incremental, true},
        {"custom", "tarainc=no", incremental, false},
        {"custom", "sensore_catena=si", chain, true},
        {"custom", "sensore_catena=S", chain, false},
        {"custom", "velocita=S", speed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni({std::string("[") + std::string(c.section) + "]", c.line});
        EXPECT_EQ(c.field(Load()), c.expected);
    }
}

TEST_F(MachineConfigLoadTest, ColourNeedsBothSwitches)
{
    struct Case {
        std::string_view connected;
        std::string_view enable;
        bool isConnected;
        bool isEnabled;
    };
    // With ConnColore=no, even Colore Enable=si leaves both ColourEnabled and ColourEnableSwitch
    // off. A missing Colore Enable line counts as off.
    for (const Case& c : {Case{"ConnColore=no", "Colore Enable=si", false, false},
                          Case{"ConnColore=si", "Colore Enable=si", true, true},
                          Case{"ConnColore=si", "Colore Enable=no", true, false},
                          Case{"ConnColore=si", "", true, false}}) {
        SCOPED_TRACE(std::string(c.connected) + " " + std::string(c.enable));
        WriteIni({"[custom]", c.connected, c.enable});
        const MachineConfig config = Load();
        EXPECT_EQ(config.ColourConnected, c.isConnected);
        EXPECT_EQ(config.ColourEnabled, c.isEnabled);
        EXPECT_EQ(config.ColourEnableSwitch, c.isEnabled);
    }
}

TEST_F(MachineConfigLoadTest, EncoderTimesTakeTheirLeadingDigits)
{
    // These keys read leading digits, unlike the strict keys above: "12abc" gives 12, and "x" has
    // no digits, so it gives 0.
    WriteIni({"[encoder]", "delay tara=12abc", "durata magneti=x"});
    const MachineConfig config = Load();
    EXPECT_EQ(config.TareDelay, 12);
    EXPECT_EQ(config.MagnetDuration, 0);
}

TEST_F(MachineConfigLoadTest, LogoPlacementNeedsImageX)
{
    // An empty "image x" clears Placed even though "image y" is given and the record was placed
    // before the load.
    WriteIni({"[customer]", "image x=", "image y=20"});
    MachineConfig config;
    config.CustomerImage = {true, 1, 2, 3, 4};
    Load(config);
    EXPECT_FALSE(config.CustomerImage.Placed);
}

TEST_F(MachineConfigLoadTest, FontStyleListRestoresBoldAndItalicOnly)
{
    struct Case {
        std::string_view styles;
        bool bold;
        bool italic;
    };
    // "fsBold" sets bold even without the trailing "." that closes the list. fsUnderline and
    // fsStrikeout in the list are not restored.
    for (const Case& c : {Case{".", false, false}, Case{"fsBold,fsItalic.", true, true},
                          Case{",fsUnderline.", false, false}, Case{",fsItalic.", false, true},
                          Case{"fsBold", true, false}, Case{"fsBold,fsStrikeout.", true, false}}) {
        SCOPED_TRACE(c.styles);
        WriteIni({"[print]", "font_name=Courier", "font_size=11",
                  std::string("font_set=") + std::string(c.styles)});
        MachineConfig config;
        // Underline is preset so that the expected false shows the load resetting it.
        config.PrintFont.Underline = true;
        Load(config);
        // A new font: underline and strike-out are never restored.
        EXPECT_EQ(config.PrintFont, (ReportFont{"Courier", 11, c.bold, c.italic, false, false}));
    }
}

TEST_F(MachineConfigLoadTest, AddressBytesComeFromTheMacText)
{
    struct Case {
        std::string_view line;
        std::array<std::uint8_t, 6> mac;
    };
    // Without a mac line the bytes are 255, 255, 255, 255, 255, 0. Otherwise each group between
    // separators ("-" works as well as ":") goes through hex parsing, so "zz" gives 0 and "g7"
    // gives 0 * 16 + 7 = 7. Groups that are missing give 0.
    for (const Case& c : {Case{"", {255, 255, 255, 255, 255, 0}}, Case{"mac=1", {1, 0, 0, 0, 0, 0}},
                          Case{"mac=zz:12:g7", {0, 0x12, 7, 0, 0, 0}},
                          Case{"mac=01-02-03-04-05-06", {1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.line);
        WriteIni({"[colore]", c.line});
        EXPECT_EQ(Load().ColourUnitMac, c.mac);
    }
}

TEST(ParseHexTextTest, ReadsHexDigitsAndCountsOthersAsZero)
{
    struct Case {
        std::string_view text;
        int value;
    };
    // A character that is not a hex digit counts as digit 0, so "g1" is 0 * 16 + 1 = 1. The empty
    // text gives 0.
    for (const Case& c : {Case{"", 0}, Case{"ff", 255}, Case{"A0", 160}, Case{"g1", 1},
                          Case{"123", 0x123}, Case{"7fffffff", 0x7fffffff}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHexText(c.text), c.value);
    }
}

TEST(TareListIndexTest, FollowsTheTareSwitches)
{
    MachineConfig config;
    config.TareStep = 4;
    config.TareIncremental = true;
    // Incremental without per-cup gives 0. Per-cup with incremental gives 5 when TareStep is 4.
    // Per-cup alone gives 1.
    EXPECT_EQ(TareListIndex(config), 0);
    config.TarePerCup = true;
    EXPECT_EQ(TareListIndex(config), 5);
    config.TareIncremental = false;
    EXPECT_EQ(TareListIndex(config), 1);
}

}  // namespace
}  // namespace ortavel
