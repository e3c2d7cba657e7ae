/*
 * Checks the exact text that BuildMagnetStrings, BuildControlUnitConfig and FontStyleList derive
 * from a MachineConfig built in memory. A magnet string is "@" and its number, then an opening and
 * a closing character for each row of its table column, both offset by 32. The control unit string
 * tests start from one known record and read the changed fields back at fixed offsets.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "config/machine_config.h"

namespace ortavel {
namespace {

// Joins count copies of pair; a count of zero or less gives the empty string.
std::string Repeated(std::string_view pair, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += pair;
    }
    return text;
}

// Opening 1 and duration 50: an idle magnet opens at 32 + 1 and closes at 32 + 51.
TEST(MagnetStringsTest, OpeningAndClosingWrapAtOneHundred)
{
    MachineConfig config;
    config.MagnetTable[0][0] = 0;
    config.MagnetTable[1][0] = 49;  // opens at 99, closes at 149 - 100
    config.MagnetTable[2][0] = 50;  // opens at 101 - 100
    config.MagnetTable[3][1] = 20;  // line 2 only
    BuildMagnetStrings(config);

    // Each pair is one row of column 0: idle rows give '!' (33) and 'S' (83), and row 1's 49
    // counts twice, opening at 1 + 98 = 99, character 131 (0x83), and closing at 149 - 100 = 49,
    // character 81 ('Q').
    EXPECT_EQ(config.MagnetString[0], "@1!S\x83Q!S" + Repeated("!S", 21));
    // Row 3's 20 opens at 1 + 40 = 41, 'I', and closes at 91, '{'.
    EXPECT_EQ(config.MagnetString[1], "@2" + Repeated("!S", 3) + "I{" + Repeated("!S", 20));
    EXPECT_EQ(config.MagnetString[2], "@3" + Repeated("!S", 24));
    EXPECT_EQ(config.MagnetString[3].size(), 50u);
}

TEST(MagnetStringsTest, FullActivationClosesAtFixedTime)
{
    MachineConfig config;
    config.MagnetActivation = kMagnetActivationFull;
    config.MagnetTable[0][3] = 10;
    BuildMagnetStrings(config);
    // The table's 10 opens at 1 + 20 = 21, character 0x35, while every row closes at 0xA0 whatever
    // its opening.
    EXPECT_EQ(config.MagnetString[3], "@4\x35\xA0" + Repeated("\x21\xA0", 23));
}

// Values from a hand-edited file can be anything: the arithmetic stays exact and each
// character keeps the low byte of its code.
TEST(MagnetStringsTest, OutOfRangeTimesKeepTheLowByte)
{
    MachineConfig config;
    config.MagnetTable[0][0] = 255;
    config.MagnetOpening = 0;
    config.MagnetDuration = 0;
    BuildMagnetStrings(config);
    // The wrap subtracts 100 only once: 0 + 510 gives 410, character 442; closing at 410 + 0 is
    // again over 100, giving 310, character 342.
    EXPECT_EQ(config.MagnetString[0].substr(0, 4), "@1\xBA\x56");  // 442 and 342 less 256

    config.MagnetOpening = std::numeric_limits<int>::max();
    config.MagnetDuration = std::numeric_limits<int>::max();
    BuildMagnetStrings(config);
    // Both sums pass the int maximum: 2147483647 + 510 - 100 + 32 is 2147484089, that is 2³¹ +
    // 441, whose low byte is 0xB9.
    EXPECT_EQ(config.MagnetString[0].substr(0, 4), "@1\xB9\x54");

    config.MagnetOpening = -40;
    config.MagnetDuration = 50;
    BuildMagnetStrings(config);
    EXPECT_EQ(config.MagnetString[1].substr(0, 4), "@2\xF8*");  // 32 - 40 wraps to 248
}

MachineConfig KnownRecord()
{
    MachineConfig config;
    config.EncoderZero = 3;
    config.WeighStart = {5, 6, 7, 8};
    config.WeighEnd = {40, 41, 42, 43};
    config.LineK = {1000, 999, 12, 0};
    for (int number = 0; number < kDistanceCount; ++number) {
        config.Distance[number] = number + 1;
    }
    config.ColourEnabled = true;
    return config;
}

TEST(ControlUnitConfigTest, KnownRecordGivesTheKnownString)
{
    MachineConfig config = KnownRecord();
    BuildControlUnitConfig(config);
    EXPECT_EQ(config.ControlUnitConfigString,
              "2"
              "08"
              "010"
              "03"
              "0540"
              "0641"
              "0742"
              "0843"
              "1000"
              "0999"
              "0012"
              "0000"
              "0"
              "01"
              "010203040506070809101112131415161718192021222324252627282930"
              "L"
              "50"
              "N"
              "S");
    // 1 + 2 + 3 + 2 + 16 + 16 + 1 + 2 + 60 + 1 + 2 + 1 + 1 = 108, the thirty distances taking two
    // digits each.
    EXPECT_EQ(config.ControlUnitConfigString.size(), 108u);
}

TEST(ControlUnitConfigTest, SwitchesAndDurationFillTheTail)
{
    struct Case {
        std::string_view name;
        bool perCup;
        bool incremental;
        int activation;
        int duration;
        bool chainSensor;
        std::string_view activationDigit;
        std::string_view tail;
    };
    for (const Case& c : {Case{"line tare", false, true, 1, 5, false, "0", "L05NS"},
                          Case{"incremental tare", true, true, 2, 99, true, "1", "399SS"},
                          Case{"cup tare", true, false, 1, 0, false, "0", "T00NS"}}) {
        SCOPED_TRACE(c.name);
        MachineConfig config = KnownRecord();
        config.TarePerCup = c.perCup;
        config.TareIncremental = c.incremental;
        config.TareStep = 3;
        config.MagnetActivation = c.activation;
        config.MagnetDuration = c.duration;
        config.ChainSensor = c.chainSensor;
        BuildControlUnitConfig(config);
        // Offset 40 is the first character after the four LineK fields.
        EXPECT_EQ(config.ControlUnitConfigString.substr(40, 1), c.activationDigit);
        // The last five characters: L for line tare, T for cup tare, or TareStep as a digit when
        // both switches are on; then MagnetDuration in two digits; then N or S for ChainSensor.
        EXPECT_EQ(config.ControlUnitConfigString.substr(103), c.tail);
    }
}

TEST(ControlUnitConfigTest, WideNumberIsWrittenInFull)
{
    MachineConfig config = KnownRecord();
    config.CupCount = 1234;
    BuildControlUnitConfig(config);
    EXPECT_EQ(config.ControlUnitConfigString.substr(0, 8), "20812340");
    // CupCount fills three digits by default ("010"); 1234 keeps all four, shifting every later
    // field right by one.
    EXPECT_EQ(config.ControlUnitConfigString.size(), 109u);
}

TEST(FontStyleListTest, NamesEachStyleThenAPoint)
{
    struct Case {
        ReportFont font;
        std::string_view list;
    };
    for (const Case& c :
         {Case{{"Arial", 8, true, true, false, false}, "fsBold,fsItalic."},
          Case{{"Arial", 8, false, true, false, false}, ",fsItalic."},
          Case{{"Arial", 8, false, false, false, false}, "."},
          Case{{"Arial", 8, true, false, true, true}, "fsBold,fsUnderline,fsStrikeout."}}) {
        SCOPED_TRACE(c.list);
        // Italic without bold still gets a leading comma.
        EXPECT_EQ(FontStyleList(c.font), c.list);
    }
}

}  // namespace
}  // namespace ortavel
