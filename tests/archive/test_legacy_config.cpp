/*
 * Checks the import of the old fixed-position configuration record into MachineConfig.
 * ImportLegacyConfig reads each field at set 1-based positions of the record. A field changes only
 * when its text is whole and valid for it; otherwise it keeps its earlier value.
 * ImportLegacyConfigFile reads the record from the start of a file and reports whether the file
 * was there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/legacy_config.h"
#include "config/machine_config.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

// A complete "q83.cfg" record; positions 52-89 are not used and hold "Z".
std::string FullRecord()
{
    // Distances 1, 2 and so on are written as two digits each, "01", "02", filling positions 92 to
    // 151 in order.
    std::string distances;
    for (int number = 1; number <= kDistanceCount; ++number) {
        distances += (number < 10 ? "0" : "") + std::to_string(number);
    }
    return "x3y2416 12011SSNS 7"          // 1-19
           "0540064107420843"             // 20-35: start and end of lines 1..4
           "1000 999  12   0"             // 36-51: K of lines 1..4
           + std::string(38, 'Z') + "12"  // 90-91: magnet opening
           + distances;                   // 92-151
}

// The record of blanks with text laid at a 1-based position.
std::string BlankRecordWith(std::size_t position, std::string_view text)
{
    // Apart from the laid text the record is all blanks, so each case looks only at the one field
    // it writes into.
    std::string record(kLegacyConfigSize, ' ');
    record.replace(position - 1, text.size(), text);
    return record;
}

// What the full record should give. For example, "16" at positions 6 and 7 gives 16 exits, and "
// 120" at 8 to 11 gives 120 cups.
MachineConfig FullRecordConfig()
{
    MachineConfig config;
    config.SerialPort = 3;
    config.AuxSerialPort = 2;
    config.LineCount = 4;
    config.ExitCount = 16;
    config.CupCount = 120;
    config.MagnetActivation = kMagnetActivationFull;
    config.TotalsInGrams = 1;
    config.PrintGrams = 1;
    config.ArchivingEnabled = 1;
    config.PrintNoteOnLotEnd = 0;
    config.TransmitToRemote = 1;
    config.EncoderZero = 7;
    config.WeighStart = {5, 6, 7, 8};
    config.WeighEnd = {40, 41, 42, 43};
    config.LineK = {1000, 999, 12, 0};
    config.MagnetOpening = 12;
    for (int number = 0; number < kDistanceCount; ++number) {
        config.Distance[number] = number + 1;
    }
    return config;
}

TEST(LegacyConfigTest, FullRecordAssignsEveryField)
{
    ASSERT_EQ(FullRecord().size(), kLegacyConfigSize);
    MachineConfig config;
    // Set to 1 first so that the record clearing it shows as a change.
    config.PrintNoteOnLotEnd = 1;
    ImportLegacyConfig(config, FullRecord());
    EXPECT_EQ(config, FullRecordConfig());
}

TEST(LegacyConfigTest, BytesPastTheRecordAreIgnored)
{
    MachineConfig config;
    // Bytes past kLegacyConfigSize are not read.
    ImportLegacyConfig(config, FullRecord() + "99999");
    EXPECT_EQ(config, FullRecordConfig());
}

TEST(LegacyConfigTest, EachFieldTakesOnlyValidText)
{
    struct Case {
        std::size_t position;
        std::string_view text;
        std::function<int&(MachineConfig&)> field;
        int before;
        int after;
    };
    const auto activation = [](MachineConfig& c) -> int& { return c.MagnetActivation; };
    const auto exits = [](MachineConfig& c) -> int& { return c.ExitCount; };
    const auto cups = [](MachineConfig& c) -> int& { return c.CupCount; };
    const auto grams = [](MachineConfig& c) -> int& { return c.TotalsInGrams; };
    const auto printGrams = [](MachineConfig& c) -> int& { return c.PrintGrams; };
    const auto distance30 = [](MachineConfig& c) -> int& { return c.Distance[29]; };
    // At position 12 only "0" and "1" change the activation. The two-digit exit count takes " 9"
    // but neither "9 " nor letters, and "30" gives 24. A blank cup count is ignored. "S" at 13 and
    // a lowercase "s" at 14 both give 0.
    const Case cases[] = {
        {12, "X", activation, kMagnetActivationFull, kMagnetActivationFull},
        {12, "0", activation, kMagnetActivationFull, kMagnetActivationVariable},
        {12, "1", activation, kMagnetActivationVariable, kMagnetActivationFull},
        {6, "ab", exits, 8, 8},
        {6, " 9", exits, 8, 9},
        {6, "9 ", exits, 8, 8},
        {6, "30", exits, 8, 24},
        {8, "  12", cups, 10, 12},
        {8, "    ", cups, 10, 10},
        {13, "S", grams, 1, 0},
        {13, "1", grams, 0, 1},
        {14, "s", printGrams, 1, 0},
        {150, "17", distance30, 0, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " '" + std::string(c.text) + "'");
        MachineConfig config;
        // Setting the field first shows whether the import kept it or replaced it.
        c.field(config) = c.before;
        ImportLegacyConfig(config, BlankRecordWith(c.position, c.text));
        EXPECT_EQ(c.field(config), c.after);
    }
}

// A short record carries only the fields that fit in it whole; the others stay as they were.
TEST(LegacyConfigTest, ShortRecordLeavesMissingFieldsUnchanged)
{
    MachineConfig config;
    config.WeighStart[0] = 66;
    config.PrintNoteOnLotEnd = 1;
    ImportLegacyConfig(config, FullRecord().substr(0, 20));

    MachineConfig expected = FullRecordConfig();
    expected.WeighStart = {66, 0, 0, 0};
    expected.WeighEnd = {};
    expected.LineK = {};
    expected.MagnetOpening = MachineConfig{}.MagnetOpening;
    expected.Distance = {};
    EXPECT_EQ(config, expected);

    MachineConfig untouched;
    untouched.PrintNoteOnLotEnd = 1;
    MachineConfig cut = untouched;
    ImportLegacyConfig(cut, FullRecord().substr(0, 6));
    untouched.SerialPort = 3;
    untouched.AuxSerialPort = 2;
    untouched.LineCount = 4;
    EXPECT_EQ(cut, untouched);  // the exit count's second digit is missing

    MachineConfig empty;
    // An empty record changes nothing.
    ImportLegacyConfig(empty, "");
    EXPECT_EQ(empty, MachineConfig{});
}

class LegacyConfigFileTest : public ::testing::Test {
protected:
    testing::TempFolder folder_;
};

TEST_F(LegacyConfigFileTest, MissingFileChangesNothing)
{
    MachineConfig config;
    // A missing file returns false and leaves the config untouched.
    EXPECT_FALSE(ImportLegacyConfigFile(config, folder_ / "q83.cfg"));
    EXPECT_EQ(config, MachineConfig{});
}

TEST_F(LegacyConfigFileTest, ReadsTheRecordAtTheStartOfTheFile)
{
    folder_.Write("q83.cfg", FullRecord() + "trailing bytes");
    MachineConfig config;
    config.PrintNoteOnLotEnd = 1;
    // Only the record at the start is read, the trailing bytes are ignored, and the file stays
    // where it is.
    EXPECT_TRUE(ImportLegacyConfigFile(config, folder_ / "q83.cfg"));
    EXPECT_EQ(config, FullRecordConfig());
    EXPECT_TRUE(folder_.Exists("q83.cfg"));
}

}  // namespace
}  // namespace ortavel
